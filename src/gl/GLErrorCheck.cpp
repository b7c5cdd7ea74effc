// GL error reports.
#include "gl/GLErrorCheck.h"

#include <cstdio>
#include <epoxy/gl.h>

namespace {

// The six error codes of GL 1.1 are 0x0500 to 0x0505; one bit each.
unsigned ErrorBit(unsigned code)
{
    return code >= 0x0500 && code <= 0x0505 ? 1u << (code - 0x0500) : 1u << 6;
}

} // namespace

void GLErrorCheck::Report(const char* message) const
{
    if (sink)
        sink(message, sinkUser);
    else
        std::fprintf(stderr, "demo: %s\n", message);
}

GLCheckMode DefaultGLCheckMode()
{
#ifdef DEMO_GL_CHECKS
    return GLCheckEachScene;
#else
    return GLCheckEachFrame;
#endif
}

const char* GLErrorName(unsigned code)
{
    switch (code) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

void GLErrorCheck::AfterScene(int scene)
{
    if (mode != GLCheckEachScene)
        return;
    char where[32];
    std::snprintf(where, sizeof where, "scene %d", scene);
    Drain(where);
}

void GLErrorCheck::AfterFrame() { Drain("the frame"); }

// GL keeps one flag per error kind, so a few calls empty the queue; the
// bound keeps a lost context (which may answer forever) from looping.
void GLErrorCheck::Drain(const char* where)
{
    for (int i = 0; i < 8; ++i) {
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            return;
        ++errorsSeen;
        if (mode == GLCheckEachFrame) {
            if (reportedOnce & ErrorBit(code))
                continue;
            reportedOnce |= ErrorBit(code);
        }
        char message[128];
        std::snprintf(message, sizeof message, "%s (0x%04x) after %s", GLErrorName(code), code,
                      where);
        Report(message);
    }
}
