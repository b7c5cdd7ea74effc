// The window request the entry point hands to GLWindow::Create.
// Does not: make the window (GLWindow::Create does) or change after it.
#pragma once

#include "platform/MediaDefaults.h"

struct WindowSettings {
    const char* title = "Demo";
    int width = DefaultPictureWidth;
    int height = DefaultPictureHeight;
    int bits = 32;
    bool fullscreen = false;
    // Full screen at the display's own resolution, its mode unchanged (the
    // size above is then not used); otherwise full screen changes the mode
    // to the size above.
    bool desktopFullscreen = false;
    // Swap in step with the display; off draws as fast as the machine can.
    bool vsync = true;
};
