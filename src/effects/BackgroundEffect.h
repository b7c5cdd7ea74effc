// Scene 0: clears the frame to black and sets the viewport the following
// scenes draw into: a square of lng.0 pixels at the lower-left corner, or
// the whole window when lng.0 is 0 or less. Draws nothing itself.
// Does not: use a texture, or read any slot but lng.0.
#pragma once

#include "effects/Effect.h"

class BackgroundEffect : public Effect {
public:
    virtual ~BackgroundEffect() = default;
    int Init() override { return 0; }
    int Shutdown() override { return 0; }
    void Render() override;
    int Update(unsigned) override { return 0; }
};
