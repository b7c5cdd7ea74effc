// The clock a run's frames are timed by: the system's milliseconds, or a
// clock that each reading moves on by a fixed step, or by a frame rate's
// step (reading n is floor(n * 1000 / fps)): deterministic runs.
// Does not: wait, or time anything but the frames of the run that owns it.
#pragma once

class FrameClock {
public:
    unsigned TimeMs();
    void SetFixedStep(unsigned ms);
    void SetRate(unsigned fps);
    // Whether readings follow the frames rather than the system's clock.
    bool Deterministic() const { return fixedStep || rate > 0; }

private:
    bool fixedStep = false;
    unsigned fixedStepMs = 0;
    unsigned fixedClock = 0;
    unsigned rate = 0;
    unsigned long long readings = 0;
};
