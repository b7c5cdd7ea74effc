// The GL render object every effect (and the loading screen) draws through:
// default GL state at construction, the fixed 640 by 480 2-D space, the
// projections, blend switches, textured quads, frame-buffer copy, viewport.
// Keeps no GL resources; never changes the matrix mode.
#pragma once

class Texture;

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
    GLState();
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
};
