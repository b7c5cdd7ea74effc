// Scene 2: the tumbling, sphere-mapped molecule.
// This layer registers its textures now; its drawing arrives with its own
// work: until then it updates nothing and draws nothing.
#pragma once

#include "effects/Effect.h"

class Texture;

class MoleculeEffect : public Effect {
public:
    static constexpr int TextureCount = 1;

    virtual ~MoleculeEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

private:
    Texture* pictures[TextureCount] = {};
};
