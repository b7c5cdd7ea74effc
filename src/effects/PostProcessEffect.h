// Scene 5: copies the frame, redraws it through a fragment program, adds
// grain. Until the pass arrives this layer only looks up its texture; it
// changes and draws nothing.
#pragma once

#include "effects/Effect.h"

class Texture;

class PostProcessEffect : public Effect {
public:
    virtual ~PostProcessEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

    Texture* noise = nullptr;
};
