// Frame steps.
#include "show/FrameSchedule.h"

// Turns a frame number into timeline milliseconds, by the frame rate, or by the fixed step when
// fps is 0.
unsigned long long FrameSchedule::Offset(unsigned long frame) const
{
    if (fps == 0)
        return static_cast<unsigned long long>(frame) * fixedStep;
    return static_cast<unsigned long long>(frame) * 1000u / fps;
}

unsigned FrameSchedule::Step(unsigned long frame) const
{
    if (fps == 0)
        return fixedStep;
    if (frame == 0)
        return 0;
    // Differences of rounded-down offsets never drift: 60 fps steps by 16, 17, 17.
    return static_cast<unsigned>(Offset(frame) - Offset(frame - 1));
}
