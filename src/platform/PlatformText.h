// Text as pictures, over SDL2_ttf: the printable ASCII characters of a font
// rendered once into one alpha atlas with each glyph's place and metrics,
// so that a line of text is drawn as a row of quads with no work per frame.
// Does not: touch GL (the caller uploads the atlas), or shape text beyond
// ASCII (other bytes draw as '?').
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlyphAtlas {
    static constexpr int First = 32; // ' '
    static constexpr int Count = 95; // ' ' to '~'
    struct Glyph {
        int x = 0, y = 0;          // top-left corner in the atlas, rows from the top
        int width = 0, height = 0; // of the rendered glyph
        int advance = 0;
    };
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha; // width * height, rows from the top
    Glyph glyphs[Count];
    int lineHeight = 0;
};

// A monospaced face of DejaVu when fontPath is empty. False with a reason
// when the font cannot be opened.
bool PlatformMakeGlyphAtlas(const std::string& fontPath, int pixelSize, GlyphAtlas& atlas,
                            std::string& error);
