// Text quads.
#include "authoring/Readout.h"

#include <cstdio>
#include <epoxy/gl.h>

namespace {

constexpr int PixelSize = 15;
constexpr int Margin = 8;

} // namespace

Readout::~Readout()
{
    // Zero means Start never made a texture, so no GL call is made and no context is needed here.
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

// The texture is made only after the atlas succeeds, so a failure leaves it 0, which Draw takes as
// nothing to draw.
bool Readout::Start()
{
    std::string error;
    if (!PlatformMakeGlyphAtlas("", PixelSize, atlas, error)) {
        std::fprintf(stderr, "demo: no readout: %s\n", error.c_str());
        return false;
    }
    // The caller's binding is put back at the end, since no attribute push guards it here.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, and with only level 0 loaded the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are one byte per texel without padding. At the default alignment of 4, a 30-texel row
    // would be read as 32 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlas.width, atlas.height, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, atlas.alpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return true;
}

void Readout::Draw(const Line* lines, int count, int windowWidth, int windowHeight)
{
    if (texture == 0 || count <= 0)
        return;
    // These groups cover the state changed below, but not the matrix, which has its own push and
    // pop.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT |
                 GL_VIEWPORT_BIT | GL_POLYGON_BIT);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_SCISSOR_TEST); // the text may sit on the bars
    glPushMatrix();
    glLoadIdentity();
    // Window pixels with y down, as text is laid out.
    glOrtho(0.0, windowWidth, windowHeight, 0.0, -1.0, 1.0);
    glDisable(GL_DEPTH_TEST);
    // Generated coordinates would override the glTexCoord2f values that pick the glyphs.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The band has to be drawn before the text, so the widest line is measured first.
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        int width = 0;
        for (const char* c = lines[i].text; *c; ++c) {
            // Anything outside the atlas becomes '?', including bytes that are negative where char
            // is signed. The drawing loop must map alike, or the band would not fit the text.
            const int index = *c >= GlyphAtlas::First && *c < GlyphAtlas::First + GlyphAtlas::Count
                                  ? *c - GlyphAtlas::First
                                  : '?' - GlyphAtlas::First;
            width += atlas.glyphs[index].advance;
        }
        widest = width > widest ? width : widest;
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glRectf(0.0f, 0.0f, static_cast<float>(widest + 2 * Margin),
            static_cast<float>(count * atlas.lineHeight + 2 * Margin));

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    const float sx = 1.0f / static_cast<float>(atlas.width);
    const float sy = 1.0f / static_cast<float>(atlas.height);
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        glColor4f(lines[i].r, lines[i].g, lines[i].b, 1.0f);
        float x = Margin;
        const float y = static_cast<float>(Margin + i * atlas.lineHeight);
        for (const char* c = lines[i].text; *c; ++c) {
            const int index = *c >= GlyphAtlas::First && *c < GlyphAtlas::First + GlyphAtlas::Count
                                  ? *c - GlyphAtlas::First
                                  : '?' - GlyphAtlas::First;
            const GlyphAtlas::Glyph& g = atlas.glyphs[index];
            // Texels become 0 to 1 coordinates: x 32 in a 256-wide atlas gives 0.125.
            const float s0 = g.x * sx, t0 = g.y * sy;
            const float s1 = (g.x + g.width) * sx, t1 = (g.y + g.height) * sy;
            glTexCoord2f(s0, t0);
            glVertex2f(x, y);
            glTexCoord2f(s0, t1);
            glVertex2f(x, y + g.height);
            glTexCoord2f(s1, t1);
            glVertex2f(x + g.width, y + g.height);
            glTexCoord2f(s1, t0);
            glVertex2f(x + g.width, y);
            x += g.advance;
        }
    }
    glEnd();
    glPopMatrix();
    glPopAttrib();
}
