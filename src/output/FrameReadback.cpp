// Double-buffered read-back.
#include "output/FrameReadback.h"

#include <epoxy/gl.h>

// Hands frames on one call late: Read starts a copy into buffers[next], passes on the other buffer
// if pending, then swaps them. Start must come before the first Read, and Flush after the last, or
// that frame is never handed on.
FrameReadback::~FrameReadback()
{
    if (buffers[0] != 0)
        glDeleteBuffers(2, buffers);
}

void FrameReadback::Start(int frameWidth, int frameHeight)
{
    width = frameWidth;
    height = frameHeight;
    glGenBuffers(2, buffers);
    for (unsigned buffer : buffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 3, nullptr,
                     GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void FrameReadback::Read(Consumer consume, void* user)
{
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[next]);
    // Rows must be unpadded to fit the buffers: at alignment 4, a 642-pixel row would take 1928
    // bytes, not 1926.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    const int previous = 1 - next;
    if (pending)
        Pass(previous, consume, user);
    pending = true;
    next = previous;
}

bool FrameReadback::Flush(Consumer consume, void* user)
{
    if (!pending)
        return false;
    // Read has already swapped, so the buffer filled last is 1 - next.
    Pass(1 - next, consume, user);
    pending = false;
    return true;
}

void FrameReadback::Pass(int buffer, Consumer consume, void* user)
{
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[buffer]);
    const void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (pixels) {
        consume(static_cast<const std::uint8_t*>(pixels),
                static_cast<std::size_t>(width) * height * 3, user);
        // This ends the pointer's life: consume must be done with the pixels when it returns.
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    } else {
        consume(nullptr, 0, user);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}
