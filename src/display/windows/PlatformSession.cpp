// The session on Windows: the desktop is always there, a headless run draws
// in a window never shown (SDL's off-screen driver has no GL here), and the
// console's control events end the run as SIGINT and SIGTERM do on POSIX.
// Does not: run without a desktop session (a service has none).
#include "display/PlatformSession.h"

#include "display/PlatformWindow.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable in the files built with this one
#endif
#include <windows.h>

namespace {

std::atomic<int> quitSignal{0};
std::atomic<bool> headless{false};

// The system calls this on a thread of its own; returning TRUE keeps the
// C library's handler, which would end the process at once, from running.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        quitSignal = SIGINT;
        PlatformPostQuit();
        return TRUE;
    case CTRL_CLOSE_EVENT:
        quitSignal = SIGTERM;
        PlatformPostQuit();
        // The system ends the process as soon as this returns: waiting here
        // gives the run its few seconds to close its files, and main's
        // return ends this thread with the rest.
        Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool PlatformHasDisplay() { return true; }

void PlatformUseHeadless()
{
    headless = true;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool PlatformIsOffscreen() { return headless; }

bool PlatformKeepsWindowsHidden() { return headless; }

void PlatformCatchQuitRequests()
{
    static std::atomic<bool> caught{false};
    if (!caught.exchange(true))
        SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int PlatformQuitSignal() { return quitSignal; }
