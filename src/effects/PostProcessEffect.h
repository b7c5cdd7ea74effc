// Scene 5: copies the frame, redraws it through a fragment program, adds grain.
// This layer registers its textures now; its drawing arrives with its own
// work: until then it updates nothing and draws nothing.
#pragma once

#include "effects/Effect.h"

class Texture;

class PostProcessEffect : public Effect {
public:
    static constexpr int TextureCount = 1;

    virtual ~PostProcessEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

private:
    Texture* pictures[TextureCount] = {};
};
