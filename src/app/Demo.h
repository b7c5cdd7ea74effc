// The one application: owns the texture registry and the script timeline,
// holds up to 64 effects (not owned; their index is their scene number) and
// ties them together at start and on every frame.
#pragma once

#include "app/Application.h"
#include "script/Script.h"
#include "textures/TextureManager.h"

class Effect;

class Demo : public Application {
public:
    static constexpr int MaxEffects = 64;

    // The script is "data/script.txt" unless another file is named.
    explicit Demo(const char* scriptPath = "data/script.txt");
    virtual ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    int Init() override;
    int Frame() override;
    int Shutdown() override;

    void AddEffect(Effect* effect);
    int EffectCount() const { return effectCount; }

private:
    Effect* effects[MaxEffects];
    TextureManager textures;
    Script script;
    const char* scriptPath;
    unsigned lastTime = 0;
    int effectCount = 0;
};
