// Window creation and teardown in the order the rest of the system relies on.
#include "gl/GLWindow.h"
#include "platform/MediaDefaults.h"

#include "display/PlatformMessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <epoxy/gl.h>

namespace {

// The picture's height at the size everything was laid out for.
constexpr int BaseHeight = DefaultPictureHeight;

} // namespace

GLWindow::~GLWindow() { Destroy(); }

void GLWindow::ShutdownBox(const char* text) const
{
    if (boxes)
        boxes->Show("SHUTDOWN ERROR", text, BoxIconInformation, BoxButtonsOk);
    else
        std::fprintf(stderr, "SHUTDOWN ERROR: %s\n", text);
}

bool GLWindow::Create(const WindowSettings& settings)
{
    fullscreen = settings.fullscreen;
    std::snprintf(title, sizeof title, "%s", settings.title);
    if (!PlatformVideoStart())
        return false;
    videoStarted = true;

    int w = settings.width, h = settings.height;
    const bool desktop = fullscreen && settings.desktopFullscreen && PlatformDesktopSize(w, h);
    bool modeChange = fullscreen && !desktop;
    window = PlatformCreateWindow(settings.title, w, h, settings.bits, &modeChange);
    if (desktop && window)
        fullscreen = PlatformEnterDesktopFullscreen(window);
    else
        fullscreen = modeChange;
    if (window) {
        if (fullscreen)
            PlatformShowCursor(false);
        glContext = PlatformCreateContext(window);
        if (glContext && PlatformMakeCurrent(window, glContext)) {
            // A driver that cannot synchronise simply swaps at once.
            PlatformSetSwapSync(settings.vsync);
            PlatformShowWindow(window);
            Resize(w, h);
            created = true;
            offscreen = PlatformIsOffscreen();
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
        fence.Release();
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
        // Stopping the video subsystem cannot fail here: there is no window
        // class whose unregistering could.
        PlatformVideoStop();
        videoStarted = false;
    }
}

void GLWindow::Resize(int newWidth, int newHeight)
{
    if (newHeight == 0)
        newHeight = 1;
    width = newWidth;
    height = newHeight;
    // The room asked for is kept only while the window has it.
    const int fitWidth = roomRight > 0 && roomRight < width ? width - roomRight : width;
    const int fitHeight = roomBottom > 0 && roomBottom < height ? height - roomBottom : height;
    const PictureFit picture = FitPicture(fitWidth, fitHeight);
    pictureWidth = picture.width;
    pictureHeight = picture.height;
    pictureX = (fitWidth - pictureWidth) / 2;
    pictureY = height - fitHeight + (fitHeight - pictureHeight) / 2;
    // Before the context exists only the size is recorded.
    if (!glContext)
        return;
    glViewport(pictureX, pictureY, pictureWidth, pictureHeight);
    glLoadIdentity();
}

void GLWindow::SetPictureRoom(int right, int bottom)
{
    if (right == roomRight && bottom == roomBottom)
        return;
    roomRight = right;
    roomBottom = bottom;
    Resize(width, height);
}

int GLWindow::Scaled(int size) const
{
    if (pictureHeight == BaseHeight || pictureHeight <= 0)
        return size;
    const double scaled = std::round(size * (pictureHeight / static_cast<double>(BaseHeight)));
    // GL clamps a viewport to what it can draw; keep within an int on the way.
    return static_cast<int>(std::clamp(scaled, -1e9, 1e9));
}

void GLWindow::ClearBars() const
{
    // The scissor of a window that had bars goes too, once it has none.
    glDisable(GL_SCISSOR_TEST);
    if (!HasBars())
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(pictureX, pictureY, pictureWidth, pictureHeight);
    glEnable(GL_SCISSOR_TEST);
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
    // A display takes each frame as it is swapped, and so paces the driver;
    // off-screen, nothing does.
    if (offscreen)
        fence.AfterFrame();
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
