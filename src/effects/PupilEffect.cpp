// The eye montage.
#include "effects/PupilEffect.h"

#include "effects/Random.h"
#include "effects/TextureLookup.h"
#include "textures/Texture.h"

#include <cmath>
#include <epoxy/gl.h>

namespace {

enum LayerBit {
    LayerEye = 1 << 0,
    LayerHand = 1 << 1,
    LayerNoise = 1 << 2,
    LayerLungs = 1 << 3,
    LayerCaption = 1 << 4,
    LayerHand2 = 1 << 5,
    LayerEyes = 1 << 6,
    LayerFace = 1 << 7,
    LayerFace2 = 1 << 8,
};

} // namespace

void AdvanceClip(Texture& clip, unsigned dt)
{
    // A zero frame duration would make the step infinite or not a number,
    // and the position with it.
    if (clip.frameCount == 0 || !(clip.msPerFrame > 0.0f))
        return;
    const double step = static_cast<double>(dt) / clip.msPerFrame;
    const float n = static_cast<float>(clip.frameCount);
    if (clip.playMode == ClipPlayForwards) {
        clip.position = static_cast<float>(clip.position + step);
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
    if (LookUpTextures(textures, {{"eye", &eye},
                                  {"pupil", &pupil},
                                  {"tv", &tv},
                                  {"noise", &noise},
                                  {"avi_lungs", &lungsClip},
                                  {"avi_hand", &handClip},
                                  {"avi_hand2", &handClip2},
                                  {"avi_eyes", &eyesClip},
                                  {"avi_face", &faceClip},
                                  {"avi_face2", &faceClip2},
                                  {"text_0", &captions[0]},
                                  {"text_1", &captions[1]},
                                  {"text_2", &captions[2]},
                                  {"text_greets", &captions[3]},
                                  {"text_3", &captions[4]},
                                  {"doll1", &captions[5]},
                                  {"doll2", &captions[6]},
                                  {"doll3", &captions[7]},
                                  {"doll4", &captions[8]},
                                  {"text_orlan", &captions[9]}}) != 0)
        return 1;
    Restart();
    return 0;
}

int PupilEffect::Update(unsigned dt)
{
    float j = static_cast<float>(std::sin(static_cast<double>(static_cast<float>(Rand()))) *
                                 params.dbl[4]);
    if (j < 0.0f)
        j = -j;
    jitter = static_cast<float>(j + params.dbl[3]);

    Texture* const clips[] = {handClip, handClip2, lungsClip, eyesClip, faceClip, faceClip2};
    for (Texture* clip : clips)
        AdvanceClip(*clip, dt);
    return 0;
}

// The noise layer's inset and offsets.
void PupilEffect::RenderSkipped()
{
    if ((params.lng[0] & LayerNoise) == 0)
        return;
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
    if (mask & LayerEye) {
        gl.EnableBlend(BlendAdd);
        gl.DrawFullScreenShifted(eye, 0.0f, 0.0f, J);
        // The pupil does not shake with the jitter.
        const float d = static_cast<float>(params.dbl[2]);
        gl.EnableBlend(BlendAlpha);
        gl.DrawQuad({260.0f - d, 280.0f + d, 312.0f + d, 224.0f - d}, pupil);
    }
    const struct {
        int bit;
        Texture* clip;
    } clipLayers[] = {{LayerHand, handClip}, {LayerHand2, handClip2}, {LayerLungs, lungsClip},
                      {LayerEyes, eyesClip}, {LayerFace, faceClip},   {LayerFace2, faceClip2}};
    for (const auto& layer : clipLayers) {
        if (mask & layer.bit) {
            gl.EnableBlend(BlendAdd);
            gl.DrawFullScreenShifted(layer.clip, 0.0f, 0.0f, J);
        }
    }
    const int caption = params.lng[1];
    if ((mask & LayerCaption) && caption >= 0 && caption < CaptionCount) {
        gl.EnableBlend(BlendAlpha);
        const float c = static_cast<float>(params.dbl[1]);
        glColor4f(c, c, c, c);
        gl.DrawCentred(captions[caption], J + 1.0f);
    }
    if (mask & LayerNoise) {
        gl.EnableBlend(BlendAdd);
        const float inset = static_cast<float>((Rand() % 100 + 1) * 0.01);
        const float v = static_cast<float>(static_cast<float>(Rand()) * 0.001);
        const float u = static_cast<float>(static_cast<float>(Rand()) * 0.001);
        gl.DrawFullScreenShifted(noise, u, v, inset);
        glColor3f(1.0f, 1.0f, 1.0f);
        gl.EnableBlend(BlendAlpha);
        gl.DrawFullScreen(tv);
    }
    gl.PopMatrix();
}

void PupilEffect::Restart() { jitter = 0.0f; }
