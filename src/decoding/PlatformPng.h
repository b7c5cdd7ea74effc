// Reading PNG files over libpng. Every colour type and bit depth libpng
// reads (palette, grey, grey with alpha, 16-bit, interlaced, tRNS
// transparency) comes out as 8-bit RGB or RGBA, bottom row first.
// Does not: touch GL (the caller uploads), or read any ancillary chunk but tRNS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the reader takes on; anything beyond is refused before it is decoded.
constexpr std::uint32_t PngMaxSide = 8192;             // pixels, across and down
constexpr std::size_t PngMaxDecodedBytes = 128u << 20; // the 8-bit RGB or RGBA picture
constexpr std::size_t PngMaxChunkBytes = 4u << 20;     // what libpng keeps of an ancillary chunk
constexpr std::size_t PngMaxFileBytes = 256u << 20;    // a file read from disk

struct PngImage {
    int width = 0;
    int height = 0;
    int depth = 0;                    // bit depth per channel stated in the file's header
    int channels = 0;                 // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> pixels; // rows tightly packed, bottom row first
    // Why the read failed, in one line without the file's name ("not a PNG
    // file", "truncated", "too large: ...", or libpng's own words); empty
    // after a success.
    std::string error;
};

// False, with the image empty but for error, for a missing, truncated,
// corrupt or too large file.
bool PlatformReadPng(const char* path, PngImage& image);

// The same for a whole PNG file already in memory.
bool PlatformReadPngMemory(const std::uint8_t* data, std::size_t size, PngImage& image);

// Writes 8-bit RGB pixels (rows tightly packed, bottom row first, as GL reads
// them) to a PNG file, top row first as image files are. False on failure.
bool PlatformWritePng(const char* path, int width, int height, const std::uint8_t* rgbBottomUp);
