// Scene 4: two particle figures (a 3-D swarm and large spinning 2-D sprites).
#pragma once

#include "effects/PendingEffect.h"

class ParticleEffect : public PendingEffect<2> {
public:
    virtual ~ParticleEffect() = default;
    int Init() override;
};
