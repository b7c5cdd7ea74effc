// One fence per presented frame; waiting for the frame before the last.
#include "gl/FrameFence.h"

#include <epoxy/gl.h>

void FrameFence::AfterFrame()
{
    if (supported < 0)
        supported = epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_ARB_sync");
    if (!supported)
        return;
    GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous) {
        GLsync before = static_cast<GLsync>(previous);
        // No time limit: a frame always finishes; flushing is done already.
        while (glClientWaitSync(before, 0, 1000000000u) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(before);
    }
    previous = current;
}

void FrameFence::Release()
{
    if (previous)
        glDeleteSync(static_cast<GLsync>(previous));
    previous = nullptr;
    supported = -1;
}
