// Scene 1: a road at night under a cloud ceiling, with flickering car lights.
// This layer registers its textures now; its drawing arrives with its own
// work: until then it updates nothing and draws nothing.
#pragma once

#include "effects/Effect.h"

class Texture;

class RoadEffect : public Effect {
public:
    static constexpr int TextureCount = 3;

    virtual ~RoadEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

private:
    Texture* pictures[TextureCount] = {};
};
