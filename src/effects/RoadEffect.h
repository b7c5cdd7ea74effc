// Scene 1: a night drive. A road strip scrolls towards a swaying camera that
// now and then jolts forward, an optional ceiling of three cloud sheets
// (bool.1) scrolls overhead, and a car-lights picture flickers on top. dbl.0
// is the brightness at the near edge; everything fades to nothing far away.
// Does not: read the sync flag, or own its pictures.
#pragma once

#include "effects/Effect.h"
#include "script/SceneDescription.h"

class Texture;

class RoadEffect : public Effect {
public:
    virtual ~RoadEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override;
    int Update(unsigned dt) override;
    void Restart() override;
    void RenderSkipped() override;
    int LookUpPictures() override;

    Texture* pictures[RoadHandleCount] = {}; // by RoadHandle
    float roadScroll = 0.0f;                 // 0 to 1: wrapped by one subtraction per Update
    float cloudScroll = 0.0f;                // never wrapped
    float cameraClock = 0.0f;                // sway and roll; jumps 0.5 ahead on a jolt

private:
    void DrawSheet(const char* kind, Texture* picture, float a, float s, float halfWidth,
                   float nearY, float farZ, bool unchanged);
};
