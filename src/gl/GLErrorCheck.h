// Keeps GL errors from passing silently. The demo asks after every scene's
// drawing and after every frame; what is checked depends on the mode:
// - each scene (test builds, DEMO_GL_CHECKS): every error is reported with
//   the scene that raised it, every time it happens;
// - each frame (release builds): one check per frame at most, and a given
//   error code is reported once for the whole run, not once per frame.
// Reports go to stderr unless the check is given a sink (the run's, which the
// GL tests fail on).
// Does not: stop the run on an error, or make GL calls besides glGetError.
#pragma once

enum GLCheckMode { GLCheckEachFrame, GLCheckEachScene };

// The mode a build starts in.
GLCheckMode DefaultGLCheckMode();

// message names the error and where it was seen.
using GLErrorSink = void (*)(const char* message, void* user);

class GLErrorCheck {
public:
    // A null sink reports on stderr.
    explicit GLErrorCheck(GLCheckMode mode = DefaultGLCheckMode(), GLErrorSink sink = nullptr,
                          void* sinkUser = nullptr)
        : mode(mode), sink(sink), sinkUser(sinkUser)
    {
    }

    // After scene's Render; checks only in GLCheckEachScene mode.
    void AfterScene(int scene);
    // After the whole frame.
    void AfterFrame();

    int ErrorsSeen() const { return errorsSeen; }

private:
    void Drain(const char* where);
    void Report(const char* message) const;

    GLCheckMode mode;
    GLErrorSink sink;
    void* sinkUser;
    int errorsSeen = 0;
    unsigned reportedOnce = 0; // bit per error code already reported (frame mode)
};

// The GL name of an error code ("GL_INVALID_ENUM"), or "unknown GL error".
const char* GLErrorName(unsigned code);
