// Collecting the timeline model: the scenes' lines sorted into lanes, the
// pattern switches into bands, then one play-through for what really runs
// and pulses.
#include "scripttools/TimelineModel.h"

#include "script/Script.h"

#include <algorithm>
#include <cmath>

namespace {

// The scene check matters because CollectLanes uses event.scene as an array index and Play passes
// a lane's scene to script.Params. An event outside the range gets no lane at all.
bool SceneEvent(const ScriptEvent& event)
{
    return WritesSlot(event) && event.scene >= 0 && event.scene < Script::MaxScenes;
}

// The kind is tested as well as the type, so a Trig whose valueType happens to be ValueDbl is not
// taken for a number.
bool IsDbl(const ScriptEvent& event)
{
    return (event.kind == EventSet || event.kind == EventFade) && event.valueType == ValueDbl;
}

TimelineSlot SlotOf(const ScriptEvent& event)
{
    return {static_cast<ValueType>(event.valueType), event.slot};
}

// A Fade keeps its change per ms; the span is taken back to the same
// unsigned difference, so a fade whose end wrapped still ends at its to value.
double FadeTo(const ScriptEvent& fade)
{
    // The subtraction is done in unsigned before the conversion to double, which is what undoes a
    // wrap. From 0.0 with 0.001 per ms, start 1000 and end 3000, the result is 0.001 * 2000 = 2.0.
    return fade.fadeFrom + fade.dblValue * static_cast<double>(fade.end - fade.start);
}

// The range can grow but never shrink: in a fresh lane 0.4 changes nothing, while -2 moves low to
// -2. The isfinite test is needed besides the size test because a NaN compares false with 1e9 and
// would pass it.
void Widen(TimelineLane& lane, double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return;
    lane.low = std::min(lane.low, value);
    lane.high = std::max(lane.high, value);
}

void AddName(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Each double held from its end until the slot's next value begins.
void CollectValues(TimelineLane& lane, const std::vector<ScriptEvent>& events, unsigned endMs)
{
    std::vector<ScriptEvent> values;
    // A fade whose end ran past the clock's range (and wrapped) is left out.
    for (const ScriptEvent& event : events)
        if (IsDbl(event) && event.start < endMs && event.end >= event.start)
            values.push_back(event);
    // The sort must be stable: among equal starts the script's later line stays later, and the
    // search below looks for the next value only after i.
    std::stable_sort(values.begin(), values.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.start < b.start; });
    for (size_t i = 0; i < values.size(); ++i) {
        const ScriptEvent& event = values[i];
        TimelineValue value;
        value.slot = event.slot;
        value.fade = event.kind == EventFade;
        value.startMs = event.start;
        value.endMs = value.fade ? event.end : event.start;
        value.to = value.fade ? FadeTo(event) : event.dblValue;
        value.from = value.fade ? event.fadeFrom : value.to;
        unsigned heldTo = endMs;
        // A value of the same slot that starts before this fade has ended is passed over, as it
        // cannot end a hold that has not begun. With a fade from 0 to 1000 and Sets at 500 and
        // 1500, the fade is held until 1500, and so is the Set at 500. Of two Sets at the same ms,
        // the first is held for no time.
        for (size_t j = i + 1; j < values.size(); ++j)
            if (values[j].slot == event.slot && values[j].start >= value.endMs) {
                heldTo = std::min(values[j].start, endMs);
                break;
            }
        // Keeps heldToMs from falling before endMs. With the timeline ending at 1000, a fade from
        // 900 to 1200 gets heldTo 1000, which is raised to 1200, so nothing is held.
        value.heldToMs = std::max(heldTo, value.endMs);
        lane.values.push_back(value);
    }
}

TimelineLane CollectLane(int scene, const std::vector<ScriptEvent>& events, unsigned endMs)
{
    TimelineLane lane;
    lane.scene = scene;
    for (const ScriptEvent& event : events) {
        // A fade widens the range by both of its ends. The change between them is linear, so no
        // value on the way can lie outside.
        if (event.kind == EventFade && event.valueType == ValueDbl) {
            Widen(lane, event.fadeFrom);
            Widen(lane, FadeTo(event));
        } else if (IsDbl(event)) {
            Widen(lane, event.dblValue);
        }
        if (event.kind == EventFade)
            AddName(lane.fadeSlots, TimelineSlotName(SlotOf(event)));
        if (event.kind == EventTrig)
            AddName(lane.trigSlots, TimelineSlotName(SlotOf(event)));
        // The order of steps matters here: the range and the slot names are gathered above this
        // test, so late lines count there, while trigs and marks come below it and leave late
        // lines out.
        if (event.start >= endMs)
            continue;
        if (event.kind == EventTrig)
            lane.trigs.push_back({event.start, SlotOf(event)});
        // Sets of the run flag are not marked, since Play records the flag's real state as runs. A
        // Trig of it still appears among the trigs.
        const bool runFlag = event.valueType == ValueBool && event.slot == ParamsRunFlag;
        if (event.kind == EventSet && event.valueType != ValueDbl && !runFlag)
            lane.marks.push_back({event.start, SlotOf(event),
                                  event.valueType == ValueLng ? event.lngValue : event.boolValue});
    }
    // The names are sorted as text, not by number, so dbl.10 comes before dbl.2.
    std::sort(lane.fadeSlots.begin(), lane.fadeSlots.end());
    std::sort(lane.trigSlots.begin(), lane.trigSlots.end());
    CollectValues(lane, events, endMs);
    return lane;
}

void CollectLanes(const Script& script, TimelineModel& model)
{
    // One pass sorts the events by scene and keeps the script's order within a scene, which the
    // marks, the trigs and the stable sort in CollectValues rely on.
    std::vector<ScriptEvent> byScene[Script::MaxScenes];
    for (int i = 0; i < script.EventCount(); ++i)
        if (SceneEvent(script.Event(i)))
            byScene[script.Event(i).scene].push_back(script.Event(i));
    // Going up through the scenes is what puts the lanes in scene order. A scene without events is
    // skipped, so a lane's index is not its scene number; use lane.scene for that.
    for (int scene = 0; scene < Script::MaxScenes; ++scene)
        if (!byScene[scene].empty())
            model.lanes.push_back(CollectLane(scene, byScene[scene], model.endMs));
}

void CollectPatterns(const Script& script, TimelineModel& model)
{
    std::vector<ScriptEvent> switches;
    for (int i = 0; i < script.EventCount(); ++i)
        if (script.Event(i).kind == EventPattern)
            switches.push_back(script.Event(i));
    // Switches in one frame: the later line wins, so order by time only.
    std::stable_sort(switches.begin(), switches.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.start < b.start; });
    // A DisablePattern gives no band but must stay in the list, because its start ends the band
    // before it. With pattern 2 at 0, pattern 5 at 4000, a disable at 6000 and the end at 10000,
    // the bands are 0 to 4000 and 4000 to 6000.
    for (size_t i = 0; i < switches.size(); ++i) {
        const ScriptEvent& event = switches[i];
        if (event.lngValue < 0 || event.start >= model.endMs) // DisablePattern, or too late
            continue;
        const unsigned to =
            i + 1 < switches.size() ? std::min(switches[i + 1].start, model.endMs) : model.endMs;
        // When two switches share a start, the earlier line's band would have no length and is
        // dropped here, which leaves the later line's pattern in use.
        if (to > event.start)
            model.patterns.push_back({event.start, to, event.lngValue});
    }
}

// Plays the timeline as the presentation would, TimelineFrameMs a frame.
void Play(Script& script, TimelineModel& model)
{
    // Runs parallel to model.lanes: the time a lane's open run began, or -1 when it is not
    // running. The wider signed type leaves room for -1 beside the unsigned times.
    std::vector<long long> runningSince(model.lanes.size(), -1);
    script.Start();
    while (!script.IsFinished() && script.Now() < model.endMs) {
        // The flags and the pulse are read after the advance, so they are stamped with the frame's
        // end. A flag seen set at 32 and clear at 48 gives the run 32 to 48.
        script.Advance(TimelineFrameMs);
        // The last frame can step over the end: with endMs 1000, a clock at 1008 is recorded as
        // 1000, so no pulse or run lies outside the timeline.
        const unsigned now = std::min(script.Now(), model.endMs);
        if (script.LastFrameSynced())
            model.syncs.push_back(now);
        for (size_t i = 0; i < model.lanes.size(); ++i) {
            const int scene = model.lanes[i].scene;
            const bool running = script.Params(scene)->flag[ParamsRunFlag] != 0;
            if (running && runningSince[i] < 0) {
                runningSince[i] = now;
            } else if (!running && runningSince[i] >= 0) {
                model.lanes[i].runs.push_back({static_cast<unsigned>(runningSince[i]), now});
                runningSince[i] = -1;
            }
        }
    }
    // Scenes still running when the loop stops have seen no falling flag, so their runs are closed
    // at the model's end.
    for (size_t i = 0; i < model.lanes.size(); ++i)
        if (runningSince[i] >= 0)
            model.lanes[i].runs.push_back({static_cast<unsigned>(runningSince[i]), model.endMs});
}

} // namespace

std::string TimelineSlotName(TimelineSlot slot)
{
    return std::string(SlotTypeName(slot.type)) + "." + std::to_string(slot.index);
}

TimelineModel CollectTimeline(Script& script)
{
    TimelineModel model;
    model.msPerBar = script.MsPerBar();
    model.msPerBeat = script.MsPerBeat();
    model.startMs = script.StartPosition();
    // Compares the script's own end, before the limit is applied: an end at 4000000 sets cut and
    // leaves endMs at 3600000.
    model.cut = script.EndTime() > TimelineMaxMs;
    model.endMs = std::min(script.EndTime(), TimelineMaxMs);
    // endMs has to be set before these calls, since all three limit their times by it. Play comes
    // last: it adds runs to lanes that CollectLanes has made, and playing changes the script's
    // events.
    CollectLanes(script, model);
    CollectPatterns(script, model);
    Play(script, model);
    return model;
}
