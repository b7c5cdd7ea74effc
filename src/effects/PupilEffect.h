// Scene 3: the eye montage with video layers, captions and TV noise.
#pragma once

#include "effects/PendingEffect.h"

class PupilEffect : public PendingEffect<20> {
public:
    virtual ~PupilEffect() = default;
    int Init() override;
};
