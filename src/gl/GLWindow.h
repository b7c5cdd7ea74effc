// A run's window and its GL context: created once by whoever starts the run,
// current on the main thread from Create until Destroy, presenting
// frames, following the client size, showing the caption.
// Does not: set projections (GLState does) or pump messages (the run loop does).
#pragma once

#include "display/PlatformMessageBox.h"
#include "display/PlatformWindow.h"
#include "gl/FrameFence.h"
#include "gl/WindowSettings.h"

class GLWindow {
public:
    GLWindow() = default;
    virtual ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    bool Create(const WindowSettings& settings);
    bool Destroy();
    void Resize(int newWidth, int newHeight);
    void SwapBuffers();
    void SetTitle(const char* text);

    // Called with the back buffer complete, right before each swap.
    using PresentHook = void (*)(void* user);
    void SetPresentHook(PresentHook hook, void* user);
    // Called after the present hook, right before the swap: what it draws
    // is seen on the screen but never in what the present hook recorded.
    void SetOverlayHook(PresentHook hook, void* user);

    // The caption last set (kept also while there is no window).
    const char* Title() const { return title; }

    // The picture keeps its 4:3 shape at any client size: it is the largest
    // 4:3 area that fits, centred, and the rest are black bars. At 800 by
    // 600 it is the whole client area.
    bool HasBars() const { return pictureWidth != width || pictureHeight != height; }
    // Keeps this much of the client area's right and bottom free of the
    // picture, which is fitted, centred, in the rest (an overlay beside it).
    // Applied at once; 0, 0 is the whole client area again.
    void SetPictureRoom(int right, int bottom);
    // A size in pixels of the 800 by 600 picture, at this picture's size.
    int Scaled(int size) const;
    // Clears the bars to black and keeps drawing inside the picture (a
    // scissor), for a client area with bars; call before clearing a frame.
    void ClearBars() const;

    // Where a teardown error ("SHUTDOWN ERROR") is shown: the run's boxes;
    // stderr while none is given.
    MessageBoxes* boxes = nullptr;

    int width = 0;
    int height = 0;
    int pictureX = 0; // from the client area's lower-left corner
    int pictureY = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;

private:
    int roomRight = 0;
    int roomBottom = 0;
    void Teardown();
    void ShutdownBox(const char* text) const;

    PlatformContextHandle glContext = nullptr;
    PlatformWindowHandle window = nullptr;
    bool videoStarted = false;
    bool fullscreen = false;
    bool created = false;
    char title[256] = "";
    PresentHook presentHook = nullptr;
    void* presentHookUser = nullptr;
    FrameFence fence; // off-screen, at most two presented frames queued in the driver
    bool offscreen = false;
    PresentHook overlayHook = nullptr;
    void* overlayHookUser = nullptr;
};
