// The one application: owns the texture registry and the script timeline,
// holds up to 64 effects (not owned; their index is their scene number) and
// ties them together at start and on every frame. The window and the music
// player are the entry point's; the demo borrows them.
#pragma once

#include "app/Application.h"
#include "app/PresentationHost.h"
#include "gl/GLErrorCheck.h"
#include "script/Script.h"
#include "textures/TextureManager.h"

class Effect;
class GLWindow;
class VelSounds;

class Demo : public Application {
public:
    static constexpr int MaxEffects = Script::MaxScenes;

    // The script is "data/script.txt" unless another file is named.
    Demo(GLWindow& window, VelSounds& sounds, const char* scriptPath = "data/script.txt");
    virtual ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    int Init() override;
    int Frame() override;
    int Shutdown() override;

    void AddEffect(Effect* effect);
    int EffectCount() const { return effectCount; }
    const GLErrorCheck& GLErrors() const { return glErrors; }

private:
    Effect* effects[MaxEffects];
    GLWindow& window;
    VelSounds& sounds;
    PresentationHost host;
    TextureManager textures;
    Script script;
    GLErrorCheck glErrors;
    const char* scriptPath;
    unsigned lastTime = 0;
    int effectCount = 0;
};
