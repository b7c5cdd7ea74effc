// Picking and dragging events on the strip.
#include "authoring/StripDrag.h"

#include "platform/MediaDefaults.h"
#include "script/ScriptEvent.h"
#include "scripttools/TimelineSource.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the nearest of the candidates offered, within reach.
struct Nearest {
    StripPick pick;
    // Slightly over the reach because Offer wants a strictly smaller distance: an event exactly 5
    // pixels away is still taken.
    float distance = StripPickPixels + 0.001f;
    void Offer(StripGrab grab, int index, float d)
    {
        if (d < distance) {
            distance = d;
            pick = {grab, index};
        }
    }
};

} // namespace

StripPick PickLaneEvent(const StripScale& scale, const TimelineSource& source, int scene, float x)
{
    Nearest nearest;
    for (size_t i = 0; i < source.lines.size(); ++i) {
        const SlotLine& line = source.lines[i];
        if (line.scene != scene)
            continue;
        const int index = static_cast<int>(i);
        // A fade with no length offers no end. With the end 2 pixels from x and the start 3 pixels
        // away, the end wins.
        if (line.kind == EventFade && line.endMs > line.ms)
            nearest.Offer(GrabFadeEnd, index, std::fabs(scale.X(line.endMs) - x));
        // Ties go to the start: a short fade is moved, not shrunk to nothing.
        nearest.Offer(GrabEvent, index, std::fabs(scale.X(line.ms) - x) - 0.0005f);
    }
    return nearest.pick;
}

StripPick PickSwitch(const StripScale& scale, const TimelineSource& source, float x)
{
    Nearest nearest;
    for (size_t i = 0; i < source.switches.size(); ++i)
        nearest.Offer(GrabSwitch, static_cast<int>(i),
                      std::fabs(scale.X(source.switches[i].ms) - x));
    return nearest.pick;
}

// Needs a real pick from this same source: the index is used as it is, and an empty pick holds -1.
int PickLine(const TimelineSource& source, StripPick pick)
{
    if (pick.grab == GrabSwitch)
        return source.switches[static_cast<size_t>(pick.index)].line;
    return source.lines[static_cast<size_t>(pick.index)].line;
}

unsigned PickStart(const TimelineSource& source, StripPick pick)
{
    if (pick.grab == GrabSwitch)
        return source.switches[static_cast<size_t>(pick.index)].ms;
    return source.lines[static_cast<size_t>(pick.index)].ms;
}

unsigned MoveSnapped(unsigned ms, double movedMs, double msPerBeat, bool toFrame)
{
    const double step = toFrame ? DefaultFrameMs : (msPerBeat > 0.0 ? msPerBeat : 1.0);
    // The distance is rounded, not the result: with beats of 500 ms, an event at 1130 dragged by
    // 620 ms moves one beat to 1630 and stays 130 ms off the beat.
    const double moved = ms + std::round(movedMs / step) * step;
    // A drag past the start stops at 0, and the upper bound keeps the cast within 32 bits.
    return static_cast<unsigned>(std::clamp(std::llround(moved), 0LL, 4294967294LL));
}

StripEdit DragEdit(const StripScale& scale, const TimelineSource& source, StripPick pick,
                   float fromX, float toX, bool toFrame)
{
    StripEdit edit;
    edit.line = PickLine(source, pick);
    const double moved = scale.Ms(toX) - scale.Ms(fromX);
    const double msPerBeat = source.timeline.msPerBeat;
    if (pick.grab == GrabFadeEnd) {
        const SlotLine& fade = source.lines[static_cast<size_t>(pick.index)];
        const double step = toFrame ? DefaultFrameMs : msPerBeat;
        const unsigned end = MoveSnapped(fade.endMs, moved, msPerBeat, toFrame);
        edit.kind = EditLength;
        // An end dragged to the start or before it gives 0 instead of wrapping round. A fade from
        // 1000 to 3000 dragged back 2600 ms ends at 500, so its length is 0 here and one beat of
        // 500 after the next line.
        edit.ms = end > fade.ms ? end - fade.ms : 0;
        edit.ms = std::max(edit.ms, static_cast<unsigned>(std::lround(step)));
        return edit;
    }
    edit.ms = MoveSnapped(PickStart(source, pick), moved, msPerBeat, toFrame);
    return edit;
}
