// Modal message boxes with no owner window (PlatformShowScreenBox).
// Provides: a run's MessageBoxes, with its batch mode (boxes become
// "CAPTION: TEXT" lines on stderr) and a sink that tools and tests install to
// receive every box; whoever starts a run owns one and hands it down.
// Does not: decide captions or texts; those belong to the callers.
#pragma once

enum BoxIcon { BoxIconError, BoxIconInformation, BoxIconQuestion };
enum BoxButtons { BoxButtonsOk, BoxButtonsYesNoDefaultNo };
enum BoxResult { BoxResultOk = 1, BoxResultYes = 6, BoxResultNo = 7 };

// Receives every box instead of the screen while installed; returns the answer.
using BoxSink = int (*)(const char* caption, const char* text, void* user);

class MessageBoxes {
public:
    // Shows the box and waits for the answer. Without a display (or when the
    // box cannot be shown) the text goes to stderr and the answer is the
    // default.
    BoxResult Show(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons);

    void SetBatchMode(bool on) { batch = on; }
    // Pass a null sink to remove it. Returns the sink that was installed before.
    BoxSink SetSink(BoxSink newSink, void* user, void** previousUser = nullptr);

private:
    bool batch = false;
    BoxSink sink = nullptr;
    void* sinkUser = nullptr;
};
