// Scene 4: two particle figures (a 3-D swarm and large spinning 2-D sprites).
// This layer registers its textures now; its drawing arrives with its own
// work: until then it updates nothing and draws nothing.
#pragma once

#include "effects/Effect.h"

class Texture;

class ParticleEffect : public Effect {
public:
    static constexpr int TextureCount = 2;

    virtual ~ParticleEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

private:
    Texture* pictures[TextureCount] = {};
};
