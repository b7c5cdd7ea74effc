// Scene 2: the tumbling, sphere-mapped molecule.
#pragma once

#include "effects/PendingEffect.h"

class MoleculeEffect : public PendingEffect<1> {
public:
    virtual ~MoleculeEffect() = default;
    int Init() override;
};
