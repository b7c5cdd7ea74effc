// Writes an AVI file of Motion-JPEG frames (every frame a key frame, so a
// player can step backwards cheaply) from 32-bit cairo-style pixels.
#pragma once

#include <cstdint>
#include <string>

struct AviWriterState;

class AviWriter {
public:
    AviWriter() = default;
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    bool Open(const std::string& path, int width, int height, int framesPerSecond);
    // pixels: width x height of 0xXXRRGGBB words, rows stride bytes apart, top row first.
    bool Write(const std::uint8_t* pixels, int stride);
    bool Close();

private:
    AviWriterState* state = nullptr;
};
