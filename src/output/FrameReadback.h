// Reads finished frames back from the GL back buffer without waiting for
// each one: two pixel-pack buffers take turns, so while frame k is read into
// one, frame k - 1 is handed on from the other. RGB, bottom row first.
// Needs the GL context current from Start to destruction.
// Does not: write files or encode (its consumer does), or wait for the GPU
// except when it is flushed.
#pragma once

#include <cstddef>
#include <cstdint>

class FrameReadback {
public:
    FrameReadback() = default;
    ~FrameReadback();
    FrameReadback(const FrameReadback&) = delete;
    FrameReadback& operator=(const FrameReadback&) = delete;

    void Start(int width, int height);
    // Starts reading the frame in the back buffer. The frame read by the
    // previous call is handed to consume(pixels, size, user), if there was
    // one: size bytes (width*height*3), or null and 0 when the driver could
    // not map it, so the consumer knows a frame is missing.
    using Consumer = void (*)(const std::uint8_t* pixels, std::size_t size, void* user);
    void Read(Consumer consume, void* user);
    // Hands on the last frame still waiting; true if there was one.
    bool Flush(Consumer consume, void* user);

private:
    void Pass(int buffer, Consumer consume, void* user);

    unsigned buffers[2] = {};
    int width = 0;
    int height = 0;
    int next = 0;
    bool pending = false;
};
