// One fence per presented frame, in a ring; the oldest is waited for.
#include "gl/FrameFence.h"

#include <epoxy/gl.h>

void FrameFence::AfterFrame()
{
    if (supported < 0)
        supported = epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_ARB_sync");
    if (!supported)
        return;
    if (fences[next]) {
        GLsync oldest = static_cast<GLsync>(fences[next]);
        // No time limit: a frame always finishes; it was flushed long ago.
        while (glClientWaitSync(oldest, 0, 1000000000u) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(oldest);
    }
    fences[next] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next = (next + 1) % Slack;
}

void FrameFence::Release()
{
    for (void*& fence : fences) {
        if (fence)
            glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
    next = 0;
    supported = -1;
}
