// The strip's views and the mouse's meaning in them.
#include "authoring/StripScale.h"

#include "scripttools/TimelineModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts between the strip's pixels and the piece's time. StripScaleAt chooses the stretch of
// time shown, and StripClickMs and StripDragLoop take pixels back through that scale and snap them
// here. The clamp comes after the snapping, so a result at the piece's end may lie off the beat.
double NearestBeat(double ms, const TimelineModel& timeline)
{
    const double beat = timeline.msPerBeat > 0.0 ? timeline.msPerBeat : 1.0;
    const double snapped = std::round(ms / beat) * beat;
    return std::clamp(snapped, 0.0, static_cast<double>(timeline.endMs));
}

} // namespace

StripScale StripScaleAt(int zoom, unsigned nowMs, const TimelineModel& timeline, float left,
                        float right)
{
    StripScale scale;
    scale.left = left;
    scale.right = right > left ? right : left + 1.0f;
    const double end = std::max(1.0, static_cast<double>(timeline.endMs));
    zoom = std::clamp(zoom, 0, StripZoomLevels - 1);
    const double span = zoom == 0 ? end : StripZoomBars[zoom] * timeline.msPerBar;
    if (!(span > 0.0) || span >= end) {
        scale.toMs = end;
        return scale;
    }
    // Pages start at multiples of span: with a span of 8000 ms, a playhead at 9500 shows 8000 to
    // 16000 until it crosses 16000.
    scale.fromMs = std::floor(nowMs / span) * span;
    scale.toMs = scale.fromMs + span;
    return scale;
}

unsigned StripClickMs(const StripScale& scale, float x, const TimelineModel& timeline)
{
    return static_cast<unsigned>(std::lround(NearestBeat(scale.Ms(x), timeline)));
}

StripLoop StripDragLoop(const StripScale& scale, float x0, float x1, const TimelineModel& timeline)
{
    const double a = NearestBeat(scale.Ms(std::min(x0, x1)), timeline);
    double b = NearestBeat(scale.Ms(std::max(x0, x1)), timeline);
    if (b <= a)
        b = a + timeline.msPerBeat;
    return {static_cast<unsigned>(std::lround(a)), static_cast<unsigned>(std::lround(b))};
}
