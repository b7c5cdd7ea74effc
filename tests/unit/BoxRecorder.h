// Collects every message box a run's boxes show while it lives (the test
// context's unless told), instead of showing it.
#pragma once

#include "display/PlatformMessageBox.h"
#include "helpers/TestContext.h"

#include <string>
#include <vector>

class BoxRecorder {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    explicit BoxRecorder(MessageBoxes& watched = TestContext().boxes) : watching(watched)
    {
        previous = watching.SetSink(&Record, this, &previousUser);
    }
    ~BoxRecorder() { watching.SetSink(previous, previousUser); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<Box> boxes;

private:
    static int Record(const char* caption, const char* text, void* user)
    {
        static_cast<BoxRecorder*>(user)->boxes.push_back({caption, text});
        return BoxResultOk;
    }

    MessageBoxes& watching;
    BoxSink previous = nullptr;
    void* previousUser = nullptr;
};
