// The frame steps of a run that is not timed by the wall clock: a fixed step
// of S ms per frame (--fixed-step), or a frame rate (a capture: frame k shows
// the timeline floor(k * 1000 / fps) ms after its first frame, so video time
// and timeline time never drift apart; the first frame has a step of 0).
// Fast-forwarding to a start time walks the same steps as a full run.
// Does not: measure time; a run timed by the wall clock has no schedule.
#pragma once

class FrameSchedule {
public:
    static FrameSchedule FixedStep(unsigned ms) { return FrameSchedule(ms, 0); }
    static FrameSchedule Rate(unsigned fps) { return FrameSchedule(0, fps); }

    // The milliseconds that frame k (0 is the first frame after start-up)
    // moves the timeline on by.
    unsigned Step(unsigned long frame) const;
    // The timeline time of frame k, counted from the first frame's.
    unsigned long long Offset(unsigned long frame) const;
    unsigned Fps() const { return fps; }

private:
    FrameSchedule(unsigned step, unsigned rate) : fixedStep(step), fps(rate) {}
    unsigned fixedStep;
    unsigned fps;
};
