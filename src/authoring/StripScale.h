// Where time lies across the live timeline strip, and what the mouse means
// there: the view at each zoom (the whole piece, or a page of a few bars
// that turns when the playhead leaves it), the time under a pixel, the
// place a click jumps to and the loop a drag on the ruler makes. Both snap
// to the nearest beat, as an author counts.
// Does not: draw, read the mouse, or jump (the editor does, as its keys do).
#pragma once

struct TimelineModel;

// Zoom 0 shows the whole piece; the others this many bars across.
constexpr int StripZoomLevels = 6;
constexpr int StripZoomBars[StripZoomLevels] = {0, 32, 16, 8, 4, 2};

struct StripScale {
    double fromMs = 0.0, toMs = 1.0; // the time at the plot's left and right edges
    float left = 0.0f, right = 1.0f; // the plot's edges in window pixels

    float X(double ms) const
    {
        return left + static_cast<float>((ms - fromMs) / (toMs - fromMs)) * (right - left);
    }
    double Ms(float x) const
    {
        return fromMs + static_cast<double>(x - left) / (right - left) * (toMs - fromMs);
    }
};

// The view at zoom with the playhead at nowMs, over pixels left to right.
StripScale StripScaleAt(int zoom, unsigned nowMs, const TimelineModel& timeline, float left,
                        float right);

// Where a click at x jumps: the nearest beat, within the timeline.
unsigned StripClickMs(const StripScale& scale, float x, const TimelineModel& timeline);

struct StripLoop {
    unsigned startMs = 0, endMs = 0;
};
// The loop a drag on the ruler from x0 to x1 makes (either way): its ends on
// the nearest beats, at least one beat apart.
StripLoop StripDragLoop(const StripScale& scale, float x0, float x1, const TimelineModel& timeline);
