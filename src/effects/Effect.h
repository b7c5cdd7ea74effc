// One visual layer. The demo hands it the texture registry before Init,
// overwrites params before every Update, and calls Render while bool.0 of
// the timeline's block is set. Init returns 1 when a texture it needs is
// not registered.
#pragma once

#include "gl/GLState.h"
#include "script/EffectParams.h"

class TextureManager;

class Effect {
public:
    virtual int Init() = 0;
    virtual int Shutdown() = 0;
    virtual void Render() = 0;
    virtual int Update(unsigned dt) = 0;

    TextureManager* textures = nullptr;
    alignas(8) EffectParams params{};
    GLState gl; // built with the effect, so only while a GL context is current

protected:
    ~Effect() = default;
};
