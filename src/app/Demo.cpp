// Start-up, the per-frame walk over the effects, and shutdown.
#include "app/Demo.h"

#include "app/Globals.h"
#include "app/LoadingScreen.h"
#include "effects/Effect.h"
#include "sound/VelSounds.h"
#include "textures/TextureFactory.h"

#include <epoxy/gl.h>

// Runs the show from loading to shutdown. Effects are registered first; Init then loads the script
// before it starts them, Frame moves the timeline on and hands each effect its parameter block,
// and Shutdown stops them in the order they were added. An effect's place in the array picks its
// block, so the order of the AddEffect calls matters.
Demo::Demo(GLWindow& screen, VelSounds& music, const char* path)
    : window(screen), sounds(music), host(screen, music), textures(MakeGLTextureFactory(ShowError)),
      scriptPath(path), effectCount(0)
{
    script.SetHost(&host);
}

Demo::~Demo() = default;

void Demo::AddEffect(Effect* effect)
{
    if (effectCount < MaxEffects) {
        effect->gl.window = &window;
        effects[effectCount++] = effect;
    }
}

int Demo::Init()
{
    LoadingScreen loading(window);
    loading.Load("data/png/load.png"); // a missing picture stops nothing
    loading.FadeIn();
    if (!script.Load(scriptPath, &textures))
        return 1;
    for (int i = 0; i < effectCount; ++i) {
        effects[i]->textures = &textures;
        if (effects[i]->Init() != 0)
            return 1;
    }
    loading.FadeOut();
    sounds.Play();
    // Read after the loading and both fades, so that the first frame's dt leaves their time out.
    lastTime = TimeMs();
    script.Start();
    return 0;
}

int Demo::Frame()
{
    const unsigned now = TimeMs();
    // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 gives 32.
    const unsigned dt = now - lastTime;
    lastTime = now;

    script.Advance(dt);
    glLoadIdentity();
    for (int i = 0; i < effectCount; ++i) {
        const EffectParams* block = script.Params(i);
        effects[i]->params = *block;
        effects[i]->Update(dt);
        // The run flag is read from the timeline, not from the effect's copy.
        if (block->flag[ParamsRunFlag]) {
            effects[i]->Render();
            glErrors.AfterScene(i);
        }
    }
    glFlush();
    glErrors.AfterFrame();
    return script.IsFinished() ? FrameFinished : FrameContinue;
}

int Demo::Shutdown()
{
    for (int i = 0; i < effectCount; ++i) {
        if (effects[i]->Shutdown() != 0)
            return 1;
    }
    return 0;
}
