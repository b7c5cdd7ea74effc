// Keyboard focus for a dialog on an X display without a window manager.
// Without one, keys go to whatever window lies under the pointer, so a
// dialog that appears elsewhere could not be answered with the keyboard.
// While a DialogFocus lives, a helper watches for a top-level window with
// the given title and gives it the input focus once it is shown. With a
// window manager running (or without X) it does nothing: focus is the
// manager's job there. X's alone: Windows' own message boxes take the
// focus (display/windows/PlatformScreenBox.cpp).
#pragma once

#include <atomic>
#include <string>
#include <thread>

class DialogFocus {
public:
    explicit DialogFocus(const char* title);
    ~DialogFocus();
    DialogFocus(const DialogFocus&) = delete;
    DialogFocus& operator=(const DialogFocus&) = delete;

private:
    void Watch();

    std::string title;
    std::atomic<bool> done{false};
    std::thread helper;
};

// Readies the display for a message box, which may come before any window:
// on X, SDL's own box rather than an external dialog program, over a
// connection kept for the rest of the run. Nothing elsewhere.
void PlatformPrepareDialogDisplay();
