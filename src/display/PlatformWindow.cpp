// The window, its GL context and its message queue over SDL2.
#include "display/PlatformWindow.h"
#include "display/PlatformEventMap.h"

#include <SDL.h>
#include <string>

namespace {

// Runs the window, its GL context and the message queue as a thin layer over SDL. Video has to be
// started first; then a window is made, then a context for it, and the window stays hidden until
// PlatformShowWindow. PlatformTakeMessage polls SDL, offers each event to the tap if one is set,
// and hands what the tap leaves to MessageFromEvent. The tap is the one variable this code keeps
// between calls; handles stay with the caller.
bool FullscreenModeAvailable(int width, int height, int bits)
{
    const int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        // A request above 24 bits is compared as 24, because SDL counts the colour bits of formats
        // such as RGB888 as 24 even though a pixel fills four bytes. A request for 32 thus accepts
        // such a mode.
        if (mode.w == width && mode.h == height &&
            static_cast<int>(SDL_BITSPERPIXEL(mode.format)) >= (bits > 24 ? 24 : bits))
            return true;
    }
    return false;
}

bool EnterFullscreen(SDL_Window* window, int width, int height)
{
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest;
    // SDL may offer a larger mode than the one wanted. A wish for 800 by 600 answered with 1024 by
    // 768 is refused, so the window never gets a size the caller did not ask for.
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest) || closest.w != width ||
        closest.h != height)
        return false;
    if (SDL_SetWindowDisplayMode(window, &closest) != 0)
        return false;
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

} // namespace

bool PlatformVideoStart()
{
    // SDL would otherwise fall back to an invisible off-screen surface.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset, so the display check still applies.
    const bool chosen = driver && *driver;
    if (!chosen && !PlatformHasDisplay()) {
        SDL_SetError("no display found (DISPLAY is not set)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    PlatformCatchQuitRequests();
    // The presentation keeps the screen saver and monitor power-off away.
    SDL_DisableScreenSaver();
    return true;
}

void PlatformVideoStop() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

PlatformWindowHandle PlatformCreateWindow(const char* title, int width, int height, int bits,
                                          bool* fullscreen)
{
    // These attributes must be set before SDL_CreateWindow, which chooses the window's pixel
    // format from them. The compatibility profile keeps the fixed-function stage available.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    if (*fullscreen && !FullscreenModeAvailable(width, height, bits))
        *fullscreen = false;

    SDL_Window* window =
        SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return nullptr;
    // A listed mode can still fail to be set. The window is kept and *fullscreen cleared, so the
    // caller must read the flag afterwards to learn what it got.
    if (*fullscreen && !EnterFullscreen(window, width, height))
        *fullscreen = false;
    return window;
}

bool PlatformDesktopSize(int& width, int& height)
{
    SDL_DisplayMode mode;
    // On failure width and height are left as the caller had them.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool PlatformEnterDesktopFullscreen(PlatformWindowHandle window)
{
    return SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window),
                                   SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

void PlatformDestroyWindow(PlatformWindowHandle window)
{
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

void PlatformShowWindow(PlatformWindowHandle window)
{
    if (PlatformKeepsWindowsHidden())
        return;
    SDL_Window* w = static_cast<SDL_Window*>(window);
    SDL_ShowWindow(w);
    SDL_RaiseWindow(w);
}

void PlatformShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

PlatformContextHandle PlatformCreateContext(PlatformWindowHandle window)
{
    return SDL_GL_CreateContext(static_cast<SDL_Window*>(window));
}

bool PlatformMakeCurrent(PlatformWindowHandle window, PlatformContextHandle context)
{
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window),
                              static_cast<SDL_GLContext>(context)) == 0;
}

void PlatformDeleteContext(PlatformContextHandle context)
{
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool PlatformSetSwapSync(bool sync)
{
    if (!sync)
        return SDL_GL_SetSwapInterval(0) == 0;
    // Late swap tearing first; plain synchronisation where it is not offered.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void PlatformSwapBuffers(PlatformWindowHandle window)
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

void PlatformSetTitle(PlatformWindowHandle window, const char* text)
{
    SDL_SetWindowTitle(static_cast<SDL_Window*>(window), text);
}

namespace {

// Stays installed until PlatformSetEventTap replaces it, so whatever it uses must outlive it or it
// must be set to null first.
PlatformEventTap eventTap = nullptr;

} // namespace

void PlatformSetEventTap(PlatformEventTap tap) { eventTap = tap; }

bool PlatformTakeMessage(Message& message)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_Event event;
    // Events that the tap claims or that carry no message are dropped and polling goes on, so
    // false means the queue ran empty. With a mouse motion queued before a press of B and no tap
    // set, one call discards the motion and returns the key.
    while (SDL_PollEvent(&event)) {
        if (eventTap && eventTap(event))
            continue;
        if (MessageFromEvent(event, message))
            return true;
    }
    return false;
}

void PlatformWaitForMessage(unsigned ms)
{
    // A null event pointer makes SDL leave the event queued for PlatformTakeMessage. Without video
    // the call just sleeps, so a loop that waits here does not spin.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    else
        SDL_Delay(ms);
}

void PlatformPostQuit()
{
    SDL_Event event{};
    // The quit joins the queue behind events already waiting and passes the tap like any other,
    // then comes out of PlatformTakeMessage as MessageQuit.
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

const char* PlatformLastError() { return SDL_GetError(); }
