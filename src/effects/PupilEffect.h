// Scene 3: the eye montage. The bits of lng.0 choose which of nine layers are
// drawn (eye and pupil, six clips, a caption, TV noise and frame); all
// full-screen layers share one random zoom jitter. The effect also plays the
// six clips: every Update moves them on by the frame's time, ping-pong.
// Does not: decode the clips itself (their textures do, when bound), or own
// any picture.
#pragma once

#include "effects/Effect.h"
#include "script/SceneDescription.h"

class Texture;

class PupilEffect : public Effect {
public:
    static constexpr int CaptionCount = MontageCaptionCount;

    virtual ~PupilEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override;
    int Update(unsigned dt) override;
    void Restart() override;
    void RenderSkipped() override;
    int LookUpPictures() override;

    Texture* pictures[MontageHandleCount] = {}; // by MontageHandle
    float jitter = 0.0f;
};

// The play rule of a clip for dt milliseconds: forwards in ClipPlayForwards
// and backwards in ClipPlayBackwards, turning at either end. A texture without frames (or
// without a frame duration) is a still and is left alone.
void AdvanceClip(Texture& clip, unsigned dt);
