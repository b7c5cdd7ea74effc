// The process-wide objects and the small shared services every part may call.
// The window, the keyboard and the music player are built before main runs,
// in that order, and destroyed after it returns, in the reverse order.
#pragma once

class GLWindow;
class Keyboard;
class VelSounds;

GLWindow& GetWindow();
Keyboard& GetKeyboard();
VelSounds& GetSounds();

// A modal box: caption "Error", error icon, OK button.
void ShowError(const char* text);

// The millisecond clock; with a fixed step, each call moves it on by exactly
// that step instead (deterministic runs).
unsigned TimeMs();
void SetFixedTimeStep(unsigned ms);
