// The process-wide objects and the small shared services of the application.
// The window and the keyboard are built before main runs, in that order, and
// destroyed after it returns, in the reverse order. (The music player is not
// among them: only the presentation run builds one, see Entry.cpp.) Lower
// layers never include this file; what they need is handed down to them.
// Does not: create the window (GLWindow::Create does, when asked).
#pragma once

class GLWindow;
class Keyboard;

GLWindow& GetWindow();
Keyboard& GetKeyboard();

// A modal box: caption "Error", error icon, OK button.
void ShowError(const char* text);

// The millisecond clock; with a fixed step, each call moves it on by exactly
// that step instead (deterministic runs).
unsigned TimeMs();
void SetFixedTimeStep(unsigned ms);
