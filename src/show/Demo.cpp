// Start-up, the per-frame walk over the effects, and shutdown.
#include "show/Demo.h"

#include "decoding/PlatformAudioDecode.h"
#include "effects/Effect.h"
#include "effects/Random.h"
#include "gltextures/GLTextureFactory.h"
#include "platform/PlatformProject.h"
#include "script/SceneDescription.h"
#include "show/LoadingScreen.h"
#include "show/RunContext.h"
#include "sound/VelSounds.h"
#include "textures/Texture.h"
#include "textures/TextureFactory.h"

#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <memory>

Demo::Demo(RunContext& context, VelSounds* music, const char* path)
    : window(context.window), clock(context.clock), random(context.random), sounds(music),
      project(context.project), host(context.window, music, path, context.ShowErrors(), project),
      textures(MakeGLTextureFactory(context.ShowErrors(), context.pictureFilter), project),
      glErrors(DefaultGLCheckMode(), context.glErrorSink, context.glErrorSinkUser),
      scriptPath(path), pictureFilter(context.pictureFilter), effectCount(0)
{
    script.SetHost(&host);
}

Demo::~Demo() = default;

void Demo::AddEffect(Effect* effect)
{
    if (effectCount < MaxEffects) {
        effect->gl.window = &window;
        effect->gl.pictureFilter = pictureFilter;
        effect->random = &random;
        effects[effectCount++] = effect;
    }
}

int Demo::Init()
{
    LoadingScreen loading(window);
    if (loadingShown) {
        loading.Load(project.In(LoadingPicturePath).c_str()); // a missing picture stops nothing
        loading.FadeIn();
    }
    const bool loaded = script.Load(scriptPath, &textures);
    host.ShowPendingError();
    if (!loaded) {
        if (script.Source().LineCount() == 0) // nothing was read: the file is not there
            std::fprintf(stderr, "%s: cannot open the script file\n", scriptPath);
        return 1;
    }
    // Music cut short plays on in silence: say so once, at the start.
    if (!host.MusicPath().empty()) {
        const std::string music = project.In(host.MusicPath().c_str());
        const std::string early = MusicEndsEarly(music.c_str(), script.EndTime());
        if (!early.empty())
            std::fprintf(stderr, "%s: %s\n", music.c_str(), early.c_str());
    }
    // Every handle a scene will look up and the script did not load, all at
    // once: the first effect that misses one stops the run, and a script
    // should not have to be fixed one handle a run.
    for (int scene = 0; scene < effectCount && scene < SceneCount; ++scene)
        for (const char* handle : DescribeScene(scene).handles)
            if (!textures.Get(handle))
                std::fprintf(stderr, "demo: scene %d (%s) needs a picture loaded as \"%s\"\n",
                             scene, SceneName(scene), handle);
    for (int i = 0; i < effectCount; ++i) {
        effects[i]->textures = &textures;
        if (effects[i]->Init() != 0)
            return 1;
    }
    if (loadingShown)
        loading.FadeOut();
    if (sounds)
        sounds->Play();
    lastTime = clock.TimeMs();
    script.Start();
    if (!startText.empty()) {
        FastForward(script.ParseTime(startText), PrerollFrames);
        lastTime = clock.TimeMs(); // the fast-forward took no time of the run
    }
    if (!endText.empty()) {
        endBound = script.ParseTime(endText);
        hasEndBound = true;
    }
    return 0;
}

void Demo::SetBounds(const std::string& start, const std::string& end)
{
    startText = start;
    endText = end;
}

unsigned Demo::EndBound() const { return hasEndBound ? endBound : script.EndTime(); }

bool Demo::Finished() const
{
    return script.IsFinished() || (hasEndBound && script.Now() >= endBound);
}

// Every frame whose time is still before the target is walked; the first
// frame at or past it is the run's first real frame.
void Demo::FastForward(unsigned target, unsigned long preroll)
{
    unsigned long count = 0;
    unsigned long long at = script.Now();
    const unsigned long long end = script.EndTime();
    for (;;) {
        const unsigned dt = schedule.Step(count);
        if (at + dt >= target || at + dt >= end)
            break;
        if (dt == 0 && count > 0)
            break; // a schedule of zero steps never gets there
        at += dt;
        ++count;
    }
    for (unsigned long frame = 0; frame < count; ++frame)
        Step(schedule.Step(frame), count - frame <= preroll ? StepDraw : StepSilent);
    framesSkipped = count;
}

int Demo::Frame()
{
    const unsigned now = clock.TimeMs();
    const unsigned dt = paused ? 0 : now - lastTime;
    lastTime = now;
    Step(dt, StepDraw);
    return Finished() ? FrameFinished : FrameContinue;
}

void Demo::Step(unsigned dt, StepMode mode)
{
    const bool draw = mode == StepDraw;
    script.Advance(dt);
    if (draw)
        glLoadIdentity();
    for (int i = 0; i < effectCount; ++i) {
        const EffectParams* block = script.Params(i);
        effects[i]->params = *block;
        effects[i]->Update(dt);
        // The run flag is read from the timeline, not from the effect's copy.
        if (!block->flag[ParamsRunFlag])
            continue;
        if (draw) {
            effects[i]->Render();
            glErrors.AfterScene(i);
        } else {
            effects[i]->RenderSkipped();
        }
    }
    if (draw) {
        glFlush();
        glErrors.AfterFrame();
    }
}

int Demo::Shutdown()
{
    for (int i = 0; i < effectCount; ++i) {
        if (effects[i]->Shutdown() != 0)
            return 1;
    }
    return 0;
}

void Demo::SeekTo(unsigned ms)
{
    random.Reset();
    textures.RewindClips();
    for (int i = 0; i < effectCount; ++i)
        effects[i]->Restart();
    script.Start();
    if (ms > script.Now())
        FastForward(ms, SeekPrerollFrames);
    // The fast-forward stops a frame short, for a run that goes on at its
    // own steps; a jump lands on the very moment it names, with a last step
    // of what is left (a jump past the end stops where the fast-forward does).
    if (ms > script.Now() && ms < script.EndTime())
        Step(ms - script.Now(), StepDraw);
    if (sounds) {
        sounds->Seek(script.Now());
        sounds->Pause(paused);
    }
    lastTime = clock.TimeMs();
}

bool Demo::Reload(std::string_view text, std::string& problems)
{
    const unsigned at = script.Now();
    script.Clear();
    host.KeepLoaded(true);
    const bool loaded = script.LoadText(text, &textures);
    host.ShowPendingError();
    host.KeepLoaded(false);
    if (!loaded)
        problems += std::string(scriptPath) + ":0: The script did not load as it was checked\n";
    problems += host.TakeProblems();
    // A handle may name a new file now. None can be missing: every one was
    // found at start, and the registry forgets no name.
    LookUpAgain();
    hasEndBound = false;
    if (!endText.empty()) {
        endBound = script.ParseTime(endText);
        hasEndBound = true;
    }
    SeekTo(at);
    return loaded;
}

void Demo::LookUpAgain()
{
    for (int i = 0; i < effectCount; ++i)
        effects[i]->LookUpPictures();
    // The effects' tables were the last to hold the textures that lost their
    // names (a model's materials hold the ones registered under its own).
    textures.FreeReplaced();
}

void Demo::ReloadPictures(const std::vector<std::string>& handles, std::string& problems)
{
    bool clips = false;
    for (const std::string& handle : handles) {
        const auto loaded = host.LoadedImages().find(handle);
        if (loaded == host.LoadedImages().end())
            continue;
        // Read into a texture of its own first: a file saved half-written or
        // broken leaves the picture drawn as it was.
        std::string why;
        if (!textures.ReloadTexture(handle.c_str(), loaded->second.c_str(), why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            problems += why + "\n";
            continue;
        }
        const Texture* texture = textures.Get(handle.c_str());
        clips = clips || (texture && texture->frameCount > 0);
        std::fprintf(stderr, "reloaded %s\n", project.In(loaded->second.c_str()).c_str());
    }
    LookUpAgain();
    // Clips follow the timeline: a new one is brought to the moment (the
    // others with it, from the start); a picture has no time of its own.
    if (clips)
        SeekTo(script.Now());
}

bool Demo::ReloadMusic(std::string& problems)
{
    if (!sounds || host.MusicPath().empty())
        return true;
    const std::string music = project.In(host.MusicPath().c_str());
    std::string why;
    if (!sounds->LoadStream(music.c_str(), why)) {
        // The music that was there plays on: a save half-written is no
        // reason to stop the author's run, nor to hold it on a box.
        std::fprintf(stderr, "%s\n", why.c_str());
        problems += why + "\n";
        return false;
    }
    sounds->Play();
    sounds->Seek(script.Now());
    sounds->Pause(paused);
    std::fprintf(stderr, "reloaded %s\n", music.c_str());
    return true;
}

void Demo::ReloadFixedFile(const char* path, std::string& problems)
{
    bool reloaded = false;
    for (int i = 0; i < effectCount; ++i)
        reloaded = effects[i]->ReloadFile(path, problems) || reloaded;
    if (reloaded) {
        // A model read again has registered its materials' pictures afresh.
        LookUpAgain();
        std::fprintf(stderr, "reloaded %s\n", path);
    }
}

void Demo::SetPaused(bool pause)
{
    paused = pause;
    if (sounds)
        sounds->Pause(pause);
}
