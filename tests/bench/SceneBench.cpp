// What one frame of each scene costs on its own, drawn into the 800 by 600
// window (run under Xvfb) with the presentation's own pictures and clips,
// the GL pipeline drained after every frame. Beside the montage, the same
// draw calls issued bare, without the effect, as the yardstick.
#include "display/PlatformMessageBox.h"
#include "effects/BackgroundEffect.h"
#include "effects/ParticleEffect.h"
#include "effects/PupilEffect.h"
#include "effects/RoadEffect.h"
#include "gl/GLWindow.h"
#include "gltextures/GLTextureFactory.h"
#include "helpers/TestContext.h"
#include "script/Script.h"
#include "script/ScriptHost.h"
#include "textures/Texture.h"
#include "textures/TextureManager.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <epoxy/gl.h>
#include <memory>

namespace {

// Pictures and clips into the registry; nothing else.
class LoadingHost final : public ScriptHost {
public:
    // Errors in script lines are dropped silently; what did not load shows later, when a benchmark
    // finds a picture missing.
    void LineError(const char*, int, const char*) override {}
    void LoadImage(TextureManager* textures, const char* handle, const char* path,
                   const LinePlace&) override
    {
        textures->LoadTexture(handle, path);
    }
    void LoadMusic(const char*, const LinePlace&) override {}
    void SeekMusic(unsigned) override {}
    void SetTitle(const char*) override {}
};

// The window and the presentation's registry, made on first use; null when
// no window can be opened.
struct Stage {
    std::unique_ptr<TextureManager> registry;
    BackgroundEffect background;

    static Stage* Get()
    {
        // Make runs once, whatever its outcome: a null from a window that could not be opened is
        // kept too, and later benchmarks skip without trying again.
        static Stage* stage = Make();
        return stage;
    }

private:
    static Stage* Make()
    {
        TestContext().boxes.SetBatchMode(true);
        WindowSettings settings;
        settings.vsync = false;
        // A width of 0 stands for no window yet; one already open in this process is used as it
        // is.
        if (TestContext().window.width == 0 && !TestContext().window.Create(settings))
            return nullptr;
        // Static because Get hands out its address for the rest of the run, and the layers keep
        // pointers to its registry.
        static Stage made;
        made.registry =
            std::make_unique<TextureManager>(MakeGLTextureFactory(TestContext().ShowErrors()));
        // Host and script serve the load alone. Both go at the end of this function, the script
        // first because it was made later, so it never outlives the host it points to; the
        // pictures stay with the registry.
        LoadingHost host;
        auto script = std::make_unique<Script>();
        script->SetHost(&host);
        script->Load("data/script.txt", made.registry.get());
        made.background.gl.window = &TestContext().window;
        made.background.random = &TestContext().random;
        return &made;
    }
};

// Connects a layer to the stage's registry and to the shared window and random source, but does
// not call Init: the caller does that and goes on only if it returns 0. The layer does not own
// what it points to.
template <class Layer> std::unique_ptr<Layer> Make(Stage& stage)
{
    auto layer = std::make_unique<Layer>();
    layer->textures = stage.registry.get();
    layer->gl.window = &TestContext().window;
    layer->random = &TestContext().random;
    layer->params.flag[0] = 1;
    return layer;
}

// One frame as the demo draws it: the background, then the scene.
template <class Layer> void RunScene(benchmark::State& state, Stage& stage, Layer& layer)
{
    // The step is a fixed 16 however long the frame really took, so the scene's motion depends on
    // the number of frames and not on the machine's speed.
    for (auto _ : state) {
        glLoadIdentity();
        stage.background.Render();
        layer.Update(16);
        layer.Render();
        // GL may only have queued the commands so far; without this wait their cost could fall
        // into a later turn or outside the timing.
        glFinish();
    }
}

void Montage(benchmark::State& state)
{
    Stage* stage = Stage::Get();
    if (!stage)
        return state.SkipWithError("no window (run under xvfb-run)");
    auto pupil = Make<PupilEffect>(*stage);
    if (pupil->Init() != 0)
        return state.SkipWithError("the presentation's pictures are missing (build first)");
    // 511 is 2^9 - 1, so bits 0 to 8 are set, one for each layer.
    pupil->params.lng[0] = 511; // all nine layers
    pupil->params.lng[1] = 3;
    pupil->params.dbl[0] = 0.8;
    pupil->params.dbl[1] = 1.0;
    pupil->params.dbl[3] = 0.02;
    pupil->params.dbl[4] = 0.03;
    RunScene(state, *stage, *pupil);
}

void Particles(benchmark::State& state)
{
    Stage* stage = Stage::Get();
    if (!stage)
        return state.SkipWithError("no window (run under xvfb-run)");
    auto particles = Make<ParticleEffect>(*stage);
    if (particles->Init() != 0)
        return state.SkipWithError("the presentation's pictures are missing (build first)");
    particles->params.lng[0] = static_cast<int>(state.range(0));
    particles->params.dbl[1] = -40.0;
    particles->params.dbl[2] = 0.001;
    RunScene(state, *stage, *particles);
}

void RoadWithClouds(benchmark::State& state)
{
    Stage* stage = Stage::Get();
    if (!stage)
        return state.SkipWithError("no window (run under xvfb-run)");
    auto road = Make<RoadEffect>(*stage);
    if (road->Init() != 0)
        return state.SkipWithError("the presentation's pictures are missing (build first)");
    road->params.dbl[0] = 1.0;
    road->params.flag[1] = 1;
    RunScene(state, *stage, *road);
}

// The montage's quads and binds issued straight to GL, the clips still
// moving (a bound clip uploads a frame when its position reaches another).
void FullScreenQuad(float inset, float u, float v)
{
    // The inset crops the same share from each side and u, v shift the result: 0.035 without a
    // shift gives coordinates from 0.035 to 0.965. The corners are in 640 by 480 units, so the
    // caller must have set that projection, and bound the texture and chosen the blending,
    // beforehand.
    glBegin(GL_QUADS);
    glTexCoord2f(inset + u, inset + v);
    glVertex2i(0, 0);
    glTexCoord2f(inset + u, 1.0f - inset + v);
    glVertex2i(0, 480);
    glTexCoord2f(1.0f - inset + u, 1.0f - inset + v);
    glVertex2i(640, 480);
    glTexCoord2f(1.0f - inset + u, inset + v);
    glVertex2i(640, 0);
    glEnd();
}

void BareMontage(benchmark::State& state)
{
    Stage* stage = Stage::Get();
    if (!stage)
        return state.SkipWithError("no window (run under xvfb-run)");
    TextureManager& r = *stage->registry;
    Texture* eye = r.Get("eye");
    Texture* pupil = r.Get("pupil");
    Texture* caption = r.Get("text_greets");
    Texture* noise = r.Get("noise");
    Texture* tv = r.Get("tv");
    Texture* clips[] = {r.Get("avi_hand"), r.Get("avi_hand2"), r.Get("avi_lungs"),
                        r.Get("avi_eyes"), r.Get("avi_face"),  r.Get("avi_face2")};
    // The timed loop uses these pointers unchecked, so a missing picture has to end the benchmark
    // here.
    if (!eye || !pupil || !caption || !noise || !tv)
        return state.SkipWithError("the presentation's pictures are missing (build first)");
    for (Texture* clip : clips)
        if (!clip)
            return state.SkipWithError("the presentation's clips are missing (build first)");
    const float inset = 0.035f;
    for (auto _ : state) {
        glLoadIdentity();
        stage->background.Render();
        // This is the same step RunScene gives its layers, taken before the binds so that they see
        // this frame's position.
        for (Texture* clip : clips)
            AdvanceClip(*clip, 16);
        // glOrtho multiplies the current matrix rather than replacing it; the push and the pop at
        // the end of the turn confine it to these quads.
        glPushMatrix();
        glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
        glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        // Additive blending: the eye brightens what is already there without covering it, as the
        // clips and the noise do later. The pupil, the caption and the last quad blend by their
        // alpha instead, so the order of the draws matters.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        eye->Bind();
        FullScreenQuad(inset, 0.0f, 0.0f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        pupil->Bind();
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(260.0f, 224.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(260.0f, 280.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(312.0f, 280.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(312.0f, 224.0f);
        glEnd();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        for (Texture* clip : clips) {
            clip->Bind();
            FullScreenQuad(inset, 0.0f, 0.0f);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        caption->Bind();
        // Half the caption's size, enlarged by the inset, to be laid out around the centre at
        // (320, 240). A caption 256 wide gives hw = 256 * 0.5 * 1.035 = 132.48, so it reaches from
        // 187.52 to 452.48.
        const float hw = static_cast<float>(caption->width) * 0.5f * (1.0f + inset);
        const float hh = static_cast<float>(caption->height) * 0.5f * (1.0f + inset);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(320.0f - hw, 240.0f - hh);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(320.0f - hw, 240.0f + hh);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(320.0f + hw, 240.0f + hh);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(320.0f + hw, 240.0f - hh);
        glEnd();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        noise->Bind();
        FullScreenQuad(0.5f, 3.1f, 7.7f);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        tv->Bind();
        FullScreenQuad(0.0f, 0.0f, 0.0f);
        glPopMatrix();
        glFinish();
    }
}

} // namespace

BENCHMARK(Montage)->Unit(benchmark::kMillisecond);
BENCHMARK(BareMontage)->Unit(benchmark::kMillisecond);
BENCHMARK(Particles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RoadWithClouds)->Unit(benchmark::kMillisecond);
