// What one run of the program shares, built by whoever starts the run (the
// entry point, a capture, a test) and handed to what needs it: its message
// boxes (and ShowError, the "Error" box), the window with its GL context, the
// keyboard its key messages write, the clock its frames are timed by, and the
// random generator its effects draw from.
// Nothing of it is process-wide: the run's owner destroys it before main
// returns, the window last (members go in reverse), so the GL context ends
// while the process is whole.
// Does not: create the window (GLWindow::Create does, when asked).
#pragma once

#include "display/PlatformMessageBox.h"
#include "effects/Random.h"
#include "gl/GLErrorCheck.h"
#include "gl/GLWindow.h"
#include "platform/ErrorBox.h"
#include "platform/PlatformProject.h"
#include "show/FrameClock.h"
#include "show/Keyboard.h"
#include "textures/Texture.h"

struct RunContext {
    RunContext() { window.boxes = &boxes; }
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // A modal box with the caption "Error", the error icon and an OK button.
    void ShowError(const char* text) { boxes.Show("Error", text, BoxIconError, BoxButtonsOk); }
    // The same, for what lower layers are handed when they are built.
    ErrorBox ShowErrors()
    {
        return [this](const char* text) { ShowError(text); };
    }

    // Before the window, which shows its teardown error through them.
    MessageBoxes boxes;
    GLWindow window;
    Keyboard keyboard;
    FrameClock clock;
    // The folder the run's project files are read from.
    ProjectFolder project;
    // The one generator of the run: the demo hands it to every effect.
    RandomGenerator random;
    // How the presentation's pictures are sampled (--fast: nearest texel).
    PictureFilter pictureFilter = PictureFilterSmooth;
    // Where the run's GL errors are reported; none: stderr.
    GLErrorSink glErrorSink = nullptr;
    void* glErrorSinkUser = nullptr;
};
