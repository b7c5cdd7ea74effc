// Scene 2: the tumbling, sphere-mapped molecule. Until the model arrives this
// layer only looks up its texture; it moves and draws nothing.
#pragma once

#include "effects/Effect.h"

class Texture;

class MoleculeEffect : public Effect {
public:
    virtual ~MoleculeEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

    Texture* metal = nullptr;
};
