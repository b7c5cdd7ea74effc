// Scene 1: a road at night under a cloud ceiling, with flickering car lights.
#pragma once

#include "effects/PendingEffect.h"

class RoadEffect : public PendingEffect<3> {
public:
    virtual ~RoadEffect() = default;
    int Init() override;
};
