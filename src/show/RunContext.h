// What one run of the program shares, built by whoever starts the run (the
// entry point, a capture, a test) and handed to what needs it: the window
// with its GL context, the keyboard its key messages write, the clock its
// frames are timed by, and the random generator its effects draw from.
// Nothing of it is process-wide: the run's owner destroys it before main
// returns, the window last (members go in reverse), so the GL context ends
// while the process is whole.
// Does not: create the window (GLWindow::Create does, when asked).
#pragma once

#include "effects/Random.h"
#include "gl/GLWindow.h"
#include "show/FrameClock.h"
#include "show/Keyboard.h"

struct RunContext {
    GLWindow window;
    Keyboard keyboard;
    FrameClock clock;
    // The one generator of the run: the demo hands it to every effect.
    RandomGenerator random;
};
