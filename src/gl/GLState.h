// The GL render object every effect (and the loading screen) draws through:
// default GL state at construction, the fixed 640 by 480 2-D space, the
// projections, blend switches, textured quads, frame-buffer copy, viewport.
// Keeps no GL resources; never changes the matrix mode.
// Built without a current GL context (unit tests of an effect's Update), it
// sets no GL state; its drawing operations need the context.
#pragma once

class GLWindow;
class Texture;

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
    void DrawQuad(QuadRect rect, Texture* texture);
    void DrawCentred(Texture* texture, float scale);
    void DrawFullScreen(Texture* texture);
    void DrawFullScreenShifted(Texture* texture, float u, float v, float inset);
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
};
