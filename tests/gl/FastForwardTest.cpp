// Starting a run at a later time is a fast-forward, not a jump: the
// timeline, every effect and the random generator reach the state a run
// from the start has there, and with no trail the next frame is the same
// picture, pixel for pixel. And a frame left undrawn draws exactly the
// random numbers its drawing would have drawn.
#include "GLHelpers.h"
#include "gltextures/GLTextureFactory.h"
#include "helpers/TestContext.h"

#include "gl/GLWindow.h"
#include "script/SceneDescription.h"
#include "show/Demo.h"
#include "show/Presentation.h"
#include "textures/TextureManager.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The presentation's pictures and clips, then a timeline that keeps every
// scene busy with fades, pulses and random numbers.
std::string FixtureScript()
{
    std::ifstream real("data/script.txt");
    std::string line, text;
    while (std::getline(real, line))
        if (line.rfind("Define _IMG_DIR", 0) == 0 || line.rfind("LoadImage", 0) == 0)
            text += line + "\n";
    text += "=0 Set scene.0.RUN\n=0 Set scene.1.RUN\n=0 Set scene.1.dbl.0 1\n"
            "=0 Set scene.1.bool.1 true\n=0 Set scene.2.RUN\n=1000 Trig scene.2.bool.2\n"
            "=0 Set scene.3.RUN\n=0 Set scene.3.lng.0 511\n=0 Set scene.3.dbl.0 0.5\n"
            "=0 Fade scene.3.dbl.1 from 0 to 1 time =3000\n=0 Set scene.3.dbl.4 0.05\n"
            "=0 Set scene.4.RUN\n=0 Set scene.4.dbl.2 0.001\n=0 Set scene.5.RUN\n"
            "=0 Set scene.5.lng.0 4\n=0 Set scene.5.bool.1 true\n"
            "DefinePattern 0 x...x.x.\n=500 UsePattern 0\nEnd =20000\n";
    const std::string path = ::testing::TempDir() + "fastforward.txt";
    std::ofstream(path) << text;
    return path;
}

// What a run has reached: the blocks, the effects' own state, the generator.
struct State {
    std::vector<double> numbers;
    std::vector<std::uint8_t> pixels;

    static State Of(const Demo& demo, const Presentation& fx)
    {
        State s;
        for (int scene = 0; scene < 6; ++scene) {
            const EffectParams& block = *demo.Timeline().Params(scene);
            s.numbers.insert(s.numbers.end(), block.dbl, block.dbl + ParamsDblSlots);
            s.numbers.insert(s.numbers.end(), block.lng, block.lng + ParamsLngSlots);
            s.numbers.insert(s.numbers.end(), block.flag, block.flag + ParamsFlagSlots);
        }
        const Model3DS& model = fx.molecule.model;
        s.numbers.insert(s.numbers.end(),
                         {fx.road.roadScroll, fx.road.cloudScroll, fx.road.cameraClock,
                          fx.particles.clock, fx.pupil.jitter, fx.postProcess.phase,
                          static_cast<double>(fx.postProcess.invertToggle),
                          static_cast<double>(fx.postProcess.currentProgram), model.rotation[0],
                          model.rotation[1], model.rotation[2], model.position[2],
                          fx.pupil.pictures[MontageHandClip]->position,
                          static_cast<double>(fx.pupil.pictures[MontageHandClip]->playMode),
                          fx.pupil.pictures[MontageFaceClip2]->position,
                          static_cast<double>(demo.Timeline().Now())});
        return s;
    }
};

std::vector<std::uint8_t> Frame()
{
    std::vector<std::uint8_t> pixels(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(FastForward, ReachesTheStateAndPictureOfARunFromTheStart)
{
    const std::string script = FixtureScript();
    constexpr int Frames = 100; // 4 s at 40 ms: 40 skipped frames, 60 drawn unseen

    TestContext().clock.SetFixedStep(40);
    ResetRand();
    State full;
    int fromStartRand = 0;
    {
        Demo demo(TestContext(), nullptr, script.c_str());
        demo.ShowLoading(false);
        Presentation fx;
        fx.AddTo(demo);
        ASSERT_EQ(demo.Init(), 0);
        for (int i = 0; i < Frames; ++i)
            demo.Frame();
        full = State::Of(demo, fx);
        demo.Frame();
        full.pixels = Frame();
        fromStartRand = Rand();
    }

    TestContext().clock.SetFixedStep(40);
    ResetRand();
    {
        Demo demo(TestContext(), nullptr, script.c_str());
        demo.ShowLoading(false);
        Presentation fx;
        fx.AddTo(demo);
        demo.SetSchedule(FrameSchedule::FixedStep(40));
        demo.SetBounds("=" + std::to_string((Frames + 1) * 40), "");
        ASSERT_EQ(demo.Init(), 0);
        EXPECT_EQ(demo.FramesSkipped(), static_cast<unsigned long>(Frames));
        State started = State::Of(demo, fx);
        EXPECT_EQ(started.numbers, full.numbers);
        demo.Frame();
        started.pixels = Frame();
        EXPECT_TRUE(started.pixels == full.pixels) << "the first frame after the start differs";
        EXPECT_EQ(Rand(), fromStartRand);
    }
}

// For every figure and layer choice that draws random numbers, an undrawn
// frame draws as many, so a fast-forward leaves the generator where
// drawing would have.
TEST(FastForward, UndrawnFramesDrawTheRandomNumbersOfDrawnOnes)
{
    TextureManager registry{MakeGLTextureFactory(TestContext().ShowErrors())};
    for (int scene = 0; scene < SceneCount; ++scene)
        for (const char* name : DescribeScene(scene).handles)
            registry.CreateColorTexture(name, 50, 50, 50);
    Presentation fx;
    Effect* const effects[] = {&fx.background, &fx.road,      &fx.molecule,
                               &fx.pupil,      &fx.particles, &fx.postProcess};
    for (Effect* effect : effects) {
        effect->textures = &registry;
        effect->gl.window = &TestContext().window;
        effect->random = &TestContext().random;
        ASSERT_EQ(effect->Init(), 0);
        effect->params.flag[0] = 1;
    }
    const struct {
        Effect* effect;
        int lng0;
    } cases[] = {{&fx.road, 0},     {&fx.particles, 0}, {&fx.particles, 1}, {&fx.particles, 5},
                 {&fx.pupil, 4},    {&fx.pupil, 511},   {&fx.pupil, 3},     {&fx.postProcess, 0},
                 {&fx.molecule, 0}, {&fx.background, 0}};
    for (const auto& c : cases) {
        c.effect->params.lng[0] = c.lng0;
        ResetRand();
        glLoadIdentity();
        c.effect->Render();
        const int afterDrawing = Rand();
        ResetRand();
        c.effect->RenderSkipped();
        EXPECT_EQ(Rand(), afterDrawing) << "lng.0 " << c.lng0;
    }
    glEnable(GL_TEXTURE_2D);
}

} // namespace
