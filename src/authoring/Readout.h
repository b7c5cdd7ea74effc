// The authoring mode's text over the picture: lines of ASCII drawn in the
// window's own pixels, top left, on a dark band, in a monospaced DejaVu
// face. The glyphs are made once; a frame only sends quads (no allocation).
// Needs the GL context current from Start to destruction.
// Does not: decide what the lines say (the editor does), or draw when hidden.
#pragma once

#include "platform/PlatformText.h"

class Readout {
public:
    Readout() = default;
    ~Readout();
    Readout(const Readout&) = delete;
    Readout& operator=(const Readout&) = delete;

    // False (with the reason on stderr) when the font cannot be had: the
    // readout then draws nothing.
    bool Start();

    struct Line {
        const char* text;
        float r, g, b;
    };
    // Draws the lines below each other, leaving the GL state as it found it
    // (matrices, blending, depth test, texture binding and colour).
    void Draw(const Line* lines, int count, int windowWidth, int windowHeight);

private:
    GlyphAtlas atlas;
    unsigned texture = 0;
};
