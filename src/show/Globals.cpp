// The process-wide objects live in this one file so that their order of
// construction (window, keyboard) is the order of definition.
#include "show/Globals.h"

#include "display/PlatformClock.h"
#include "display/PlatformMessageBox.h"
#include "gl/GLWindow.h"
#include "show/Keyboard.h"

namespace {

GLWindow window;
Keyboard keyboard;

bool fixedStep = false;
unsigned fixedStepMs = 0;
unsigned fixedClock = 0;

} // namespace

GLWindow& GetWindow() { return window; }

Keyboard& GetKeyboard() { return keyboard; }

void ShowError(const char* text) { PlatformMessageBox("Error", text, BoxIconError, BoxButtonsOk); }

unsigned TimeMs()
{
    if (!fixedStep)
        return PlatformTicks();
    const unsigned now = fixedClock;
    fixedClock += fixedStepMs;
    return now;
}

void SetFixedTimeStep(unsigned ms)
{
    fixedStep = true;
    fixedStepMs = ms;
    fixedClock = 0;
}
