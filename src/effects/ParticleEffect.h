// Scene 4: two particle figures moved by one clock: lng.0 = 0 a 3-D swarm of
// 50 billboards with a flickering sprite in the middle, lng.0 = 1 thirty large
// spinning 2-D sprites; any other figure draws nothing. dbl.1 moves the swarm
// along z, dbl.2 is the clock's speed per millisecond.
// Does not: keep a particle's state from frame to frame: positions come from
// the clock and the random numbers drawn while rendering.
#pragma once

#include "effects/Effect.h"
#include "script/SceneDescription.h"

class Texture;

class ParticleEffect : public Effect {
public:
    virtual ~ParticleEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override;
    int Update(unsigned dt) override;
    void Restart() override;
    void RenderSkipped() override;
    int LookUpPictures() override;

    Texture* pictures[ParticleHandleCount] = {}; // by ParticleHandle
    float clock = 0.0f;

private:
    void RenderSwarm();
    void RenderSprites();
};
