// Start-up, the per-frame walk over the effects, and shutdown.
#include "app/Demo.h"

#include "app/Globals.h"
#include "effects/Effect.h"
#include "sound/VelSounds.h"

#include <epoxy/gl.h>

Demo::Demo() : effectCount(0) {}

Demo::~Demo() = default;

void Demo::AddEffect(Effect* effect)
{
    if (effectCount < MaxEffects)
        effects[effectCount++] = effect;
}

int Demo::Init()
{
    for (int i = 0; i < effectCount; ++i) {
        if (effects[i]->Init() != 0)
            return 1;
    }
    GetSounds().Play();
    lastTime = TimeMs();
    return 0;
}

int Demo::Frame()
{
    const unsigned now = TimeMs();
    const unsigned dt = now - lastTime;
    lastTime = now;

    glLoadIdentity();
    for (int i = 0; i < effectCount; ++i) {
        effects[i]->Update(dt);
        if (effects[i]->params.flag[0])
            effects[i]->Render();
    }
    glFlush();
    return FrameContinue;
}

int Demo::Shutdown()
{
    for (int i = 0; i < effectCount; ++i) {
        if (effects[i]->Shutdown() != 0)
            return 1;
    }
    return 0;
}
