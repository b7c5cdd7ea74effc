// Collects every message box shown while it lives, instead of showing it.
#pragma once

#include "display/PlatformMessageBox.h"

#include <string>
#include <vector>

class BoxRecorder {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    BoxRecorder() { previous = PlatformSetBoxSink(&Record, this, &previousUser); }
    ~BoxRecorder() { PlatformSetBoxSink(previous, previousUser); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<Box> boxes;

private:
    static int Record(const char* caption, const char* text, void* user)
    {
        static_cast<BoxRecorder*>(user)->boxes.push_back({caption, text});
        return BoxResultOk;
    }

    BoxSink previous = nullptr;
    void* previousUser = nullptr;
};
