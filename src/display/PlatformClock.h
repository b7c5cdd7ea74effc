// The millisecond clock and sleeping, over SDL_GetTicks and SDL_Delay.
// The clock wraps around after 2^32 ms like the system clock it replaces.
// Does not: pace frames, or fix the step (the application's clock does that).
#pragma once

unsigned PlatformTicks();
void PlatformSleep(unsigned ms);
// Seconds from an arbitrary start, as finely as the system counts: for
// measuring frame times, not for timing the presentation.
double PlatformSeconds();
