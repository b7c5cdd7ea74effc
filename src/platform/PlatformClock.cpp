// Millisecond clock over SDL.
#include "platform/PlatformClock.h"

#include <SDL.h>

unsigned PlatformTicks() { return static_cast<unsigned>(SDL_GetTicks()); }

void PlatformSleep(unsigned ms) { SDL_Delay(ms); }
