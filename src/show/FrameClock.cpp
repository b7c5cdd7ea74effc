// The frame clock.
#include "show/FrameClock.h"

#include "display/PlatformClock.h"

unsigned FrameClock::TimeMs()
{
    if (!fixedStep)
        return PlatformTicks();
    const unsigned now = fixedClock;
    fixedClock += fixedStepMs;
    return now;
}

void FrameClock::SetFixedStep(unsigned ms)
{
    fixedStep = true;
    fixedStepMs = ms;
    fixedClock = 0;
}
