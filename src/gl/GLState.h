// The GL render object every effect (and the loading screen) draws through:
// default GL state at construction, the fixed 640 by 480 2-D space, the
// projections, blend switches, textured quads, frame-buffer copy, viewport.
// Keeps no GL resources; never changes the matrix mode.
// Built without a current GL context (unit tests of an effect's Update), it
// sets no GL state; its drawing operations need the context.
// A draw in a colour that changes no pixel under its blend is left out
// (LeavesUnchanged), with the GL state it would have left; a DrawProbe, when
// one is given, is told of every draw (the draw account tool).
#pragma once

#include "textures/Texture.h"

class GLWindow;

// Told of each draw an effect makes through its GLState: a quad, a clear, a
// copy, or a draw the effect sends itself (bracketed by Sending and Sent).
// A run has none; the draw account tool measures what each draw covers and
// changes. unchanged says that LeavesUnchanged held for the draw.
class DrawProbe {
public:
    virtual void BeforeDraw(const char* kind, const Texture* texture, bool unchanged) = 0;
    virtual void AfterDraw() = 0;
    // A draw left out: nothing was sent.
    virtual void LeftOut(const char* kind, const Texture* texture) = 0;
    // Blending switched (source and destination factors), or off (0, 0).
    virtual void BlendSet(unsigned source, unsigned destination) = 0;

protected:
    ~DrawProbe() = default;
};

// The fixed 2-D drawing space every flat picture is laid out in.
constexpr int Space2DWidth = 640;
constexpr int Space2DHeight = 480;

struct QuadRect {
    float left;
    float top;
    float right;
    float bottom;
};

// Blend factor pairs (GL enums): source, destination.
struct BlendPair {
    unsigned source;
    unsigned destination;
};
constexpr BlendPair BlendAlpha{0x0302u, 0x0303u}; // source alpha, one minus source alpha
constexpr BlendPair BlendAdd{0x0302u, 0x0001u};   // source alpha, one

class GLState {
public:
    explicit GLState(const GLWindow* window = nullptr);
    virtual ~GLState() = default;

    void Clear(float r, float g, float b);
    void Ortho();
    void Perspective();
    void PushMatrix();
    void PopMatrix();
    void EnableBlend(unsigned source, unsigned destination);
    void EnableBlend(BlendPair pair) { EnableBlend(pair.source, pair.destination); }
    void DisableBlend();
    void SphereMap(bool on);
    // Clear for a frame that an opaque full-screen draw covers next: the
    // depth buffer only, the clear colour set as Clear leaves it.
    void ClearDepth(float r, float g, float b);
    // Whether a draw in the colour (r, g, b, a), made under blend (which
    // switches the depth test off, so no depth is written), leaves every
    // pixel as it was: no alpha, or, added, no colour either (GL clamps a
    // negative component to 0); a component under half a step of 8 bits
    // counts as none. The destination's alpha may still change
    // under BlendAdd; nothing reads it (no blend factor uses it, and copies
    // and read-backs take RGB).
    static bool LeavesUnchanged(BlendPair blend, float r, float g, float b, float a);
    // Whether a draw for which LeavesUnchanged holds is to be left out.
    bool LeaveOut(bool unchanged) const { return unchanged && leaveOutUnchanged; }
    // A quad left out (unchanged, from LeavesUnchanged) binds its texture
    // and sets the texture coordinate of its last corner, as drawing it
    // would, and sends nothing.
    void DrawQuad(QuadRect rect, Texture* texture, bool unchanged = false);
    void DrawCentred(Texture* texture, float scale, bool unchanged = false);
    void DrawFullScreen(Texture* texture, bool unchanged = false);
    void DrawFullScreenShifted(Texture* texture, float u, float v, float inset,
                               bool unchanged = false);
    // Around a draw the effect sends itself, for the probe.
    void Sending(const char* kind, const Texture* texture, bool unchanged = false)
    {
        if (probe)
            probe->BeforeDraw(kind, texture, unchanged);
    }
    void Sent()
    {
        if (probe)
            probe->AfterDraw();
    }
    // A draw the effect leaves out itself, for the probe.
    void LeftOut(const char* kind, const Texture* texture)
    {
        if (probe)
            probe->LeftOut(kind, texture);
    }
    void CopyToTexture(Texture* texture, unsigned internalFormat);
    void SetViewport(int viewportWidth, int viewportHeight);

    double width;
    double height;
    double fieldOfView;
    double nearPlane;
    double farPlane;
    // The window whose client area SetViewport fills for a size of 0 or less;
    // handed down by whoever builds the drawing (the demo, the loading screen).
    const GLWindow* window;
    // How the textures an effect makes of its own are sampled (the run's).
    PictureFilter pictureFilter = PictureFilterSmooth;
    // Whether draws that change no pixel are left out; the draw account
    // turns it off to measure them.
    bool leaveOutUnchanged = true;
    DrawProbe* probe = nullptr;
};
