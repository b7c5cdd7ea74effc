// GL render helpers.
#include "gl/GLState.h"

#include "display/PlatformGLU.h"
#include "display/PlatformWindow.h"
#include "gl/GLWindow.h"
#include "textures/Texture.h"

#include <cassert>

// LeavesUnchanged reasons from exactly these factors, so a changed pair stops the build here
// instead of dropping quads that would have shown.
static_assert(BlendAlpha.source == GL_SRC_ALPHA && BlendAlpha.destination == GL_ONE_MINUS_SRC_ALPHA,
              "BlendAlpha is source alpha, one minus source alpha");
static_assert(BlendAdd.source == GL_SRC_ALPHA && BlendAdd.destination == GL_ONE,
              "BlendAdd is source alpha, one");

GLState::GLState(const GLWindow* target)
    // A positive near plane (GLU needs one): a tenth of a unit keeps the
    // depth test meaningful, so true depth decides what a 3-D model hides.
    : width(Space2DWidth), height(Space2DHeight), fieldOfView(45.0), nearPlane(0.1),
      farPlane(100.0), window(target)
{
    // Without a current context only the numbers above are set, and none of the GL settings below
    // are made.
    if (!PlatformHasCurrentContext())
        return;
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later surface at the same depth draw over an earlier one; the default,
    // less, would reject it.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // This only picks the formula; coordinates are generated once SphereMap turns them on.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void GLState::Clear(float r, float g, float b)
{
    Sending("Clear", nullptr);
    if (window)
        window->ClearBars();
    // Set after ClearBars, so the clear below uses r, g, b whatever clear colour that call left
    // behind.
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Sent();
}

void GLState::ClearDepth(float r, float g, float b)
{
    Sending("ClearDepth", nullptr);
    if (window)
        window->ClearBars();
    // The colour buffer is not cleared here. The colour only becomes GL's current clear colour,
    // which lasts until it is set again.
    glClearColor(r, g, b, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    Sent();
}

// Like Perspective, this multiplies the current matrix and does not replace it: the caller picks
// the matrix and loads the identity first, or the projections pile up.
void GLState::Ortho() { gluOrtho2D(0.0, width, 0.0, height); }

void GLState::Perspective() { gluPerspective(fieldOfView, width / height, nearPlane, farPlane); }

void GLState::PushMatrix() { glPushMatrix(); }

void GLState::PopMatrix() { glPopMatrix(); }

void GLState::EnableBlend(unsigned source, unsigned destination)
{
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
    // With the test off GL writes no depth either, so blended layers show in drawing order and
    // hide nothing drawn after them.
    glDisable(GL_DEPTH_TEST);
    if (probe)
        probe->BlendSet(source, destination);
}

void GLState::DisableBlend()
{
    glDisable(GL_BLEND);
    // Turns the depth test on whatever it was before EnableBlend; pairs of the two calls do not
    // nest.
    glEnable(GL_DEPTH_TEST);
    if (probe)
        probe->BlendSet(0, 0);
}

// While this is on, generated coordinates replace those given with glTexCoord, so the quads below
// need it off to show their texture straight.
void GLState::SphereMap(bool on)
{
    if (on) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

bool GLState::LeavesUnchanged(BlendPair blend, float r, float g, float b, float a)
{
    // Both pairs weigh the source by its alpha and keep the destination
    // whole (one minus nothing, or one). A component under half a step of
    // the frame buffer's 8 bits is nothing there: a renderer that blends in
    // 8 bits, as Mesa's software one does, turns it into 0; one that blends
    // in more rounds the result at most 1 away.
    assert((blend.source == BlendAlpha.source && blend.destination == BlendAlpha.destination) ||
           (blend.source == BlendAdd.source && blend.destination == BlendAdd.destination));
    // About 0.00196: an alpha of 0.001 counts as nothing, one of 0.002 does not.
    constexpr float Nothing = 0.5f / 255.0f;
    const bool noAlpha = a < Nothing;
    const bool added = blend.destination == BlendAdd.destination;
    const bool noColour = r < Nothing && g < Nothing && b < Nothing;
    // Black adds nothing under BlendAdd, but under BlendAlpha it darkens what is there. So r, g, b
    // of 0 with alpha 1 gives true for the first pair and false for the second.
    return noAlpha || (added && noColour);
}

namespace {

// The texture coordinate each quad leaves current: its last corner's.
void LeaveTexCoord(float s, float t) { glTexCoord2f(s, t); }

} // namespace

void GLState::DrawQuad(QuadRect rect, Texture* texture, bool unchanged)
{
    // Bound before the choice to leave the quad out, so that the texture binding and the current
    // texture coordinate end up the same on both paths and later drawing can't tell them apart.
    texture->Bind();
    if (LeaveOut(unchanged)) {
        LeaveTexCoord(1.0f, 0.0f);
        LeftOut("DrawQuad", texture);
        return;
    }
    Sending("DrawQuad", texture, unchanged);
    // The corners run clockwise from the lower left, which is a back face under GL's default
    // winding: culling back faces would hide the quad. The last corner's coordinate must match the
    // one given to LeaveTexCoord above.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(rect.left, rect.bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(rect.left, rect.top);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(rect.right, rect.top);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(rect.right, rect.bottom);
    glEnd();
    Sent();
}

namespace {

constexpr float Centre2DX = Space2DWidth * 0.5f;
constexpr float Centre2DY = Space2DHeight * 0.5f;

} // namespace

void GLState::DrawCentred(Texture* texture, float scale, bool unchanged)
{
    // Half sizes, in units of the 2-D space: a texture 256 wide at scale 1.5 gives 192, so the
    // quad reaches 192 to each side of the centre.
    const float hw = static_cast<float>(texture->width) * 0.5f * scale;
    const float hh = static_cast<float>(texture->height) * 0.5f * scale;
    texture->Bind();
    if (LeaveOut(unchanged)) {
        LeaveTexCoord(1.0f, 0.0f);
        LeftOut("DrawCentred", texture);
        return;
    }
    Sending("DrawCentred", texture, unchanged);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(Centre2DX - hw, Centre2DY - hh);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(Centre2DX - hw, Centre2DY + hh);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(Centre2DX + hw, Centre2DY + hh);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(Centre2DX + hw, Centre2DY - hh);
    glEnd();
    Sent();
}

void GLState::DrawFullScreen(Texture* texture, bool unchanged)
{
    texture->Bind();
    if (LeaveOut(unchanged)) {
        LeaveTexCoord(1.0f, 0.0f);
        LeftOut("DrawFullScreen", texture);
        return;
    }
    Sending("DrawFullScreen", texture, unchanged);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    // The corners are in 2-D space units, not pixels, so this fills the picture only under a
    // matching projection, such as Ortho with the sizes the constructor sets.
    glVertex2i(0, 0);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(0, Space2DHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(Space2DWidth, Space2DHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(Space2DWidth, 0);
    glEnd();
    Sent();
}

void GLState::DrawFullScreenShifted(Texture* texture, float u, float v, float inset, bool unchanged)
{
    // The inset trims each edge and the shift then moves the whole window: u 0.1 with inset 0.05
    // gives s from 0.15 to 1.05, still 0.9 wide. Past 0 or 1 the texture's wrap mode decides what
    // shows.
    const float s0 = inset + u;
    const float t0 = inset + v;
    const float s1 = (1.0f - inset) + u;
    const float t1 = (1.0f - inset) + v;
    texture->Bind();
    if (LeaveOut(unchanged)) {
        // The last corner here is (s1, t0), not the (1, 0) of the other quads.
        LeaveTexCoord(s1, t0);
        LeftOut("DrawFullScreenShifted", texture);
        return;
    }
    Sending("DrawFullScreenShifted", texture, unchanged);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2i(0, 0);
    glTexCoord2f(s0, t1);
    glVertex2i(0, Space2DHeight);
    glTexCoord2f(s1, t1);
    glVertex2i(Space2DWidth, Space2DHeight);
    glTexCoord2f(s1, t0);
    glVertex2i(Space2DWidth, 0);
    glEnd();
    Sent();
}

void GLState::CopyToTexture(Texture* texture, unsigned internalFormat)
{
    texture->Bind();
    // The square at the picture's lower-left corner.
    const int x = window ? window->pictureX : 0;
    const int y = window ? window->pictureY : 0;
    Sending("CopyToTexture", texture);
    // Redefines level 0 alone, with the texture's width for both sides. Other mipmap levels keep
    // their old picture, and the texture stays bound afterwards.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, internalFormat, x, y, texture->width, texture->width, 0);
    Sent();
}

// Each size is settled by itself, and zero or less means the picture's full size: (0, 300) gives
// the full width and a height of Scaled(300).
void GLState::SetViewport(int viewportWidth, int viewportHeight)
{
    assert(window && "GLState::SetViewport needs the window: set GLState::window when building");
    // Sizes are the 800 by 600 picture's, drawn at the picture's own size.
    viewportWidth = viewportWidth <= 0 ? window->pictureWidth : window->Scaled(viewportWidth);
    viewportHeight = viewportHeight <= 0 ? window->pictureHeight : window->Scaled(viewportHeight);
    glViewport(window->pictureX, window->pictureY, viewportWidth, viewportHeight);
}
