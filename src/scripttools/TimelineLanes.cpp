// A scene's lane in the timeline picture.
#include "script/SceneDescription.h"
#include "scripttools/TimelineModel.h"
#include "scripttools/TimelinePaint.h"
#include "scripttools/TimelineScale.h"

#include <algorithm>
#include <cmath>

namespace TimelinePaint {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A value outside the lane's range is drawn at most a tenth beyond it.
double RampY(const TimelineLane& lane, int top, double value)
{
    const double span = lane.high - lane.low;
    double share = std::isfinite(value) && span > 0 ? (value - lane.low) / span : 0.0;
    share = std::min(std::max(share, -0.1), 1.1);
    return top + RampBottom - share * (RampBottom - RampTop);
}

// Each Fade as a ramp, each Set as a dot, and a faint line for the value held.
void DrawValues(cairo_t* cr, const TimelineScale& s, const TimelineLane& lane, int top)
{
    const Colour laneColour = LaneColours[lane.scene % 8];
    cairo_save(cr);
    cairo_rectangle(cr, s.plotLeft, top + 1, s.plotWidth, LaneHeight - 1);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const TimelineValue& value : lane.values) {
        const Colour colour = Mix(laneColour, SlotTints[value.slot % 5], 0.5);
        if (value.heldToMs > value.endMs) {
            Source(cr, colour, 0.45);
            cairo_set_line_width(cr, 1.0);
            const double y = std::floor(RampY(lane, top, value.to)) + 0.5;
            cairo_move_to(cr, s.X(value.endMs), y);
            cairo_line_to(cr, s.X(value.heldToMs), y);
            cairo_stroke(cr);
        }
        Source(cr, colour);
        if (value.fade) {
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, s.X(value.startMs), RampY(lane, top, value.from));
            cairo_line_to(cr, s.X(value.endMs), RampY(lane, top, value.to));
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, s.X(value.startMs), RampY(lane, top, value.to), 2.5, 0, 2 * Pi);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Trig ticks, and the other Sets as stems with their value (a label that
// would run into the one before is left out).
void DrawMarks(cairo_t* cr, const TimelineScale& s, const TimelineLane& lane, int top)
{
    double labelsEnd = 0.0;
    for (const TimelineMark& mark : lane.marks) {
        const int x = s.Column(mark.ms);
        FillRect(cr, x, top + MarkTop, 1, MarkBottom - MarkTop, DimText);
        if (x + 3 < labelsEnd)
            continue;
        const std::string value = mark.slot.type == ValueLng ? std::to_string(mark.value)
                                  : mark.value               ? "true"
                                                             : "false";
        labelsEnd = Text(cr, x + 3, top + MarkBottom - 1, TimelineSlotName(mark.slot) + " " + value,
                         9, DimText) +
                    4;
    }
    for (const TimelineTrig& trig : lane.trigs)
        FillRect(cr, s.Column(trig.ms), top + MarkTop, 2, MarkBottom - MarkTop, TrigColour);
}

// What the lane shows besides the run, under its name.
void DrawSlotLists(cairo_t* cr, const TimelineLane& lane, int top)
{
    double y = top + 32;
    const auto listLine = [&](const char* what, const std::vector<std::string>& slots) {
        if (slots.empty())
            return;
        std::string line = what;
        for (const std::string& slot : slots)
            line += " " + slot;
        Text(cr, 12, y, line, 10, DimText);
        y += 13;
    };
    listLine("fades", lane.fadeSlots);
    listLine("trig", lane.trigSlots);
}

} // namespace

void DrawSceneLane(cairo_t* cr, const TimelineScale& s, const TimelineLane& lane, int top)
{
    const Colour colour = LaneColours[lane.scene % 8];
    FillRect(cr, 0, top, s.RuleWidth(), 1, SeparatorColour);
    std::string name = std::to_string(lane.scene);
    if (const char* scene = SceneName(lane.scene))
        name += std::string(" ") + scene;
    Text(cr, 12, top + 18, name, 12, colour, true);
    DrawSlotLists(cr, lane, top);

    FillRect(cr, s.plotLeft, top + RunTop, s.plotWidth, RunBottom - RunTop,
             Mix(Background, colour, 0.1));
    // A run shorter than a column still shows as one.
    for (const TimelineSpan& run : lane.runs) {
        const int from = s.Column(run.fromMs);
        FillRect(cr, from, top + RunTop, std::max(1, s.Column(run.toMs) - from), RunBottom - RunTop,
                 colour);
    }
    if (lane.low < 0.0 || lane.high > 1.0) {
        TextLeftOf(cr, s.plotLeft - 12, top + RampTop + 4, Format("%.3g", lane.high), 9, DimText);
        TextLeftOf(cr, s.plotLeft - 12, top + RampBottom + 3, Format("%.3g", lane.low), 9, DimText);
    }
    DrawValues(cr, s, lane, top);
    DrawMarks(cr, s, lane, top);
}

} // namespace TimelinePaint
