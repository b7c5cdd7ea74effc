// The clock a run's frames are timed by: the system's milliseconds, or,
// with a fixed step, a clock that each reading moves on by exactly that
// step (deterministic runs).
// Does not: wait, or time anything but the frames of the run that owns it.
#pragma once

class FrameClock {
public:
    unsigned TimeMs();
    void SetFixedStep(unsigned ms);

private:
    bool fixedStep = false;
    unsigned fixedStepMs = 0;
    unsigned fixedClock = 0;
};
