// Millisecond clock over SDL.
#include "display/PlatformClock.h"

#include <SDL.h>

// Thin calls into SDL's timers; only PlatformSeconds keeps state, the counter's frequency.
unsigned PlatformTicks() { return static_cast<unsigned>(SDL_GetTicks()); }

void PlatformSleep(unsigned ms) { SDL_Delay(ms); }

double PlatformSeconds()
{
    // Counts per second, asked for once; dividing as doubles keeps the fraction.
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}
