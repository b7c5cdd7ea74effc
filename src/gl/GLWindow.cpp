// Window creation and teardown in the order the rest of the system relies on.
#include "gl/GLWindow.h"

#include "platform/PlatformMessageBox.h"

#include <cstdio>
#include <epoxy/gl.h>

namespace {

void ShutdownBox(const char* text)
{
    PlatformMessageBox("SHUTDOWN ERROR", text, BoxIconInformation, BoxButtonsOk);
}

} // namespace

GLWindow::~GLWindow() { Destroy(); }

bool GLWindow::Create(const WindowSettings& settings)
{
    fullscreen = settings.fullscreen;
    std::snprintf(title, sizeof title, "%s", settings.title);
    if (!PlatformVideoStart())
        return false;
    videoStarted = true;

    window = PlatformCreateWindow(settings.title, settings.width, settings.height, settings.bits,
                                  &fullscreen);
    if (window) {
        if (fullscreen)
            PlatformShowCursor(false);
        glContext = PlatformCreateContext(window);
        if (glContext && PlatformMakeCurrent(window, glContext)) {
            // A driver that cannot synchronise simply swaps at once.
            PlatformSetSwapSync(settings.vsync);
            PlatformShowWindow(window);
            Resize(settings.width, settings.height);
            created = true;
            return true;
        }
    }
    Teardown();
    return false;
}

bool GLWindow::Destroy()
{
    if (!created)
        return true;
    Teardown();
    created = false;
    return true;
}

// Undoes whatever Create made; a failing step never stops the steps after it.
void GLWindow::Teardown()
{
    if (fullscreen)
        PlatformShowCursor(true);
    if (glContext) {
        if (!PlatformMakeCurrent(window, nullptr))
            ShutdownBox("Release of DC and RC failed.");
        PlatformDeleteContext(glContext);
        glContext = nullptr;
    }
    if (window) {
        PlatformDestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        if (!PlatformVideoStop())
            ShutdownBox("Could not unregister class.");
        videoStarted = false;
    }
}

void GLWindow::Resize(int newWidth, int newHeight)
{
    if (newHeight == 0)
        newHeight = 1;
    width = newWidth;
    height = newHeight;
    // Before the context exists only the size is recorded.
    if (!glContext)
        return;
    glViewport(0, 0, width, height);
    glLoadIdentity();
}

void GLWindow::SwapBuffers()
{
    if (!window)
        return;
    if (presentHook)
        presentHook(presentHookUser);
    if (overlayHook)
        overlayHook(overlayHookUser);
    PlatformSwapBuffers(window);
}

void GLWindow::SetPresentHook(PresentHook hook, void* user)
{
    presentHook = hook;
    presentHookUser = user;
}

void GLWindow::SetOverlayHook(PresentHook hook, void* user)
{
    overlayHook = hook;
    overlayHookUser = user;
}

void GLWindow::SetTitle(const char* text)
{
    std::snprintf(title, sizeof title, "%s", text);
    if (window)
        PlatformSetTitle(window, title);
}
