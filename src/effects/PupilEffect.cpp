// The eye montage.
#include "effects/PupilEffect.h"

#include "effects/Random.h"
#include "effects/TextureLookup.h"
#include "textures/Texture.h"

#include <cmath>
#include <epoxy/gl.h>

void AdvanceClip(Texture& clip, unsigned dt)
{
    // A zero frame duration would make the step infinite or not a number,
    // and the position with it.
    if (clip.frameCount == 0 || !(clip.msPerFrame > 0.0f))
        return;
    // The step is in frames and may be a fraction: 20 ms at 40 ms per frame is 0.5.
    const double step = static_cast<double>(dt) / clip.msPerFrame;
    const float n = static_cast<float>(clip.frameCount);
    if (clip.playMode == ClipPlayForwards) {
        clip.position = static_cast<float>(clip.position + step);
        // Whatever runs past the end is dropped, not carried into the way back. With 10 frames,
        // 9.8 plus 0.5 gives 10.3, which becomes 9 and turns the clip backwards. The position thus
        // stays at or above 0 and below the frame count, however long dt is. A clip in any other
        // play mode does not move.
        if (clip.position >= n) {
            clip.position = n - 1.0f;
            clip.playMode = ClipPlayBackwards;
        }
    } else if (clip.playMode == ClipPlayBackwards) {
        clip.position = static_cast<float>(clip.position - step);
        if (clip.position < 0.0f) {
            clip.position = 0.0f;
            clip.playMode = ClipPlayForwards;
        }
    }
}

int PupilEffect::Init()
{
    if (LookUpPictures() != 0)
        return 1;
    Restart();
    return 0;
}

int PupilEffect::LookUpPictures()
{
    return LookUpSceneHandles(textures, SceneEyeMontage, pictures);
}

int PupilEffect::Update(unsigned dt)
{
    // The sine of a random whole number, taken as radians, is scaled by dbl.4, made positive and
    // raised by dbl.3. With dbl.4 = 0.1 and dbl.3 = 0.02, a draw of 4 gives -0.0757, then 0.0757,
    // then a jitter of 0.0957. The draw is made in every Update, whatever layers are shown.
    float j = static_cast<float>(std::sin(static_cast<double>(static_cast<float>(Rand()))) *
                                 params.dbl[4]);
    if (j < 0.0f)
        j = -j;
    jitter = static_cast<float>(j + params.dbl[3]);

    constexpr MontageHandle clips[] = {MontageHandClip, MontageHandClip2, MontageLungsClip,
                                       MontageEyesClip, MontageFaceClip,  MontageFaceClip2};
    // Clips move on even while their layers are hidden. The pointers are used unchecked, so
    // LookUpPictures must have filled the table first.
    for (MontageHandle clip : clips)
        AdvanceClip(*pictures[clip], dt);
    return 0;
}

// The noise layer's inset and offsets.
void PupilEffect::RenderSkipped()
{
    if ((params.lng[0] & MontageLayerNoise) == 0)
        return;
    // Matches the three draws of the noise layer in Render: inset, v and u.
    for (int i = 0; i < 3; ++i)
        Rand();
}

void PupilEffect::Render()
{
    const int mask = params.lng[0];
    const float g = static_cast<float>(params.dbl[0]);
    const float J = jitter;

    gl.PushMatrix();
    gl.Ortho();
    glColor4f(g, g, g, 1.0f);
    // The colour in force, for the layers added in it: at black they add
    // nothing and are left out.
    float tint = g;
    float tintAlpha = 1.0f;
    const bool greyAddsNothing = GLState::LeavesUnchanged(BlendAdd, g, g, g, 1.0f);
    if (mask & MontageLayerEye) {
        gl.EnableBlend(BlendAdd);
        gl.DrawFullScreenShifted(pictures[MontageEye], 0.0f, 0.0f, J, greyAddsNothing);
        // The pupil does not shake with the jitter.
        const float d = static_cast<float>(params.dbl[2]);
        gl.EnableBlend(BlendAlpha);
        // Each edge moves outwards by d, so the pupil grows about a fixed centre: d = 10 makes the
        // 52 by 56 quad 72 by 76.
        gl.DrawQuad({260.0f - d, 280.0f + d, 312.0f + d, 224.0f - d}, pictures[MontagePupil]);
    }
    const struct {
        int bit;
        MontageHandle clip;
    } clipLayers[] = {{MontageLayerHand, MontageHandClip},   {MontageLayerHand2, MontageHandClip2},
                      {MontageLayerLungs, MontageLungsClip}, {MontageLayerEyes, MontageEyesClip},
                      {MontageLayerFace, MontageFaceClip},   {MontageLayerFace2, MontageFaceClip2}};
    for (const auto& layer : clipLayers) {
        if (mask & layer.bit) {
            gl.EnableBlend(BlendAdd);
            gl.DrawFullScreenShifted(pictures[layer.clip], 0.0f, 0.0f, J, greyAddsNothing);
        }
    }
    const int caption = params.lng[1];
    // A caption number outside the table draws nothing and leaves the colour in force as it was.
    if ((mask & MontageLayerCaption) && caption >= 0 && caption < CaptionCount) {
        gl.EnableBlend(BlendAlpha);
        const float c = static_cast<float>(params.dbl[1]);
        glColor4f(c, c, c, c);
        // The caption's colour stays in force for the noise layer below. With dbl.0 = 0 and dbl.1
        // = 0.8, the noise is added at 0.8 when a caption was drawn, and adds nothing otherwise.
        tint = c;
        tintAlpha = c;
        gl.DrawCentred(pictures[MontageCaption0 + caption], J + 1.0f,
                       GLState::LeavesUnchanged(BlendAlpha, c, c, c, c));
    }
    if (mask & MontageLayerNoise) {
        gl.EnableBlend(BlendAdd);
        // From 0.01 to 1: a draw of 250 gives 51 * 0.01 = 0.51. All three numbers are drawn even
        // when the tint adds nothing, so RenderSkipped can go by the mask bit alone.
        const float inset = static_cast<float>((Rand() % 100 + 1) * 0.01);
        const float v = static_cast<float>(static_cast<float>(Rand()) * 0.001);
        const float u = static_cast<float>(static_cast<float>(Rand()) * 0.001);
        gl.DrawFullScreenShifted(pictures[MontageNoise], u, v, inset,
                                 GLState::LeavesUnchanged(BlendAdd, tint, tint, tint, tintAlpha));
        // Back to white, with alpha 1, so the TV frame is not tinted by the grey or the caption's
        // colour. It is blended last, over the layers already drawn.
        glColor3f(1.0f, 1.0f, 1.0f);
        gl.EnableBlend(BlendAlpha);
        gl.DrawFullScreen(pictures[MontageTv]);
    }
    gl.PopMatrix();
}

void PupilEffect::Restart() { jitter = 0.0f; }
