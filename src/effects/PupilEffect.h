// Scene 3: the eye montage with video layers, captions and TV noise.
// This layer registers its textures now; its drawing arrives with its own
// work: until then it updates nothing and draws nothing.
#pragma once

#include "effects/Effect.h"

class Texture;

class PupilEffect : public Effect {
public:
    static constexpr int TextureCount = 20;

    virtual ~PupilEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

private:
    Texture* pictures[TextureCount] = {};
};
