// Reading PNG files over libpng. Every colour type and bit depth libpng
// reads (palette, grey, grey with alpha, 16-bit, interlaced, tRNS
// transparency) comes out as 8-bit RGB or RGBA, bottom row first.
// Does not: touch GL; the caller uploads.
#pragma once

#include <cstdint>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    int depth = 0;                    // bit depth per channel stated in the file's header
    int channels = 0;                 // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> pixels; // rows tightly packed, bottom row first
};

// False (and image left empty) for a missing, truncated or corrupt file.
bool PlatformReadPng(const char* path, PngImage& image);

// Writes 8-bit RGB pixels (rows tightly packed, bottom row first, as GL reads
// them) to a PNG file, top row first as image files are. False on failure.
bool PlatformWritePng(const char* path, int width, int height, const std::uint8_t* rgbBottomUp);
