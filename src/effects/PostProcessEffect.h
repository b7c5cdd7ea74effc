// Scene 5: copies the frame, redraws it through a fragment program, adds grain.
#pragma once

#include "effects/PendingEffect.h"

class PostProcessEffect : public PendingEffect<1> {
public:
    virtual ~PostProcessEffect() = default;
    int Init() override;
};
