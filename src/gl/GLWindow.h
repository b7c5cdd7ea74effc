// The process-wide window and its GL context: created once by the entry
// point, current on the main thread from Create until Destroy, presenting
// frames, following the client size, showing the caption.
// Does not: set projections (GLState does) or pump messages (the run loop does).
#pragma once

#include "gl/WindowSettings.h"
#include "platform/PlatformWindow.h"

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

    int width = 0;
    int height = 0;

private:
    void Teardown();

    PlatformContextHandle glContext = nullptr;
    PlatformWindowHandle window = nullptr;
    bool videoStarted = false;
    bool fullscreen = false;
    bool created = false;
    char title[256] = "";
    PresentHook presentHook = nullptr;
    void* presentHookUser = nullptr;
    PresentHook overlayHook = nullptr;
    void* overlayHookUser = nullptr;
};
