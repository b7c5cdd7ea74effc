// The frame clock.
#include "show/FrameClock.h"

#include "display/PlatformClock.h"

// Times frames from one of three sources: a set rate comes first, then a fixed step, then the
// system's ticks.
unsigned FrameClock::TimeMs()
{
    // At 60 fps the readings run 0, 16, 33, 50.
    if (rate > 0)
        return static_cast<unsigned>(readings++ * 1000 / rate);
    if (!fixedStep)
        return PlatformTicks();
    const unsigned now = fixedClock;
    fixedClock += fixedStepMs;
    return now;
}

void FrameClock::SetRate(unsigned fps)
{
    rate = fps;
    readings = 0;
}

void FrameClock::SetFixedStep(unsigned ms)
{
    rate = 0;
    fixedStep = true;
    fixedStepMs = ms;
    fixedClock = 0;
}
