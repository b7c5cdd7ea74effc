// The session on POSIX: a display named in the environment, SDL's off-screen
// driver for headless runs, and SIGINT and SIGTERM caught before SDL's own
// handlers, which turn them into a quit message.
// Does not: catch a signal SDL left alone (one the shell made us ignore).
#include "display/PlatformSession.h"

#include <SDL.h>
#include <csignal>

namespace {

volatile sig_atomic_t quitSignal = 0;
struct sigaction sdlHandlers[2];

// Notes the signal, then lets SDL's own handler turn it into a quit message.
void OnQuitSignal(int signal)
{
    quitSignal = signal;
    const struct sigaction& next = sdlHandlers[signal == SIGINT ? 0 : 1];
    if ((next.sa_flags & SA_SIGINFO) == 0 && next.sa_handler != SIG_DFL &&
        next.sa_handler != SIG_IGN)
        next.sa_handler(signal);
}

} // namespace

bool PlatformHasDisplay()
{
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void PlatformUseHeadless()
{
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool PlatformIsOffscreen()
{
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && SDL_strcmp(driver, "offscreen") == 0;
}

// The off-screen driver shows nothing whatever is asked of it.
bool PlatformKeepsWindowsHidden() { return false; }

void PlatformCatchQuitRequests()
{
    const int signals[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        sigaction(signals[i], nullptr, &current);
        // Only where SDL took the signal over (a shell may have us ignore it).
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler == SIG_DFL ||
            current.sa_handler == SIG_IGN || current.sa_handler == OnQuitSignal)
            continue;
        sdlHandlers[i] = current;
        struct sigaction ours = current;
        ours.sa_handler = OnQuitSignal;
        sigaction(signals[i], &ours, nullptr);
    }
}

int PlatformQuitSignal() { return quitSignal; }
