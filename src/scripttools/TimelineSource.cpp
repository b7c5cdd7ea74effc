// The live timeline's data: slot lines, the music at a fixed step, and the
// gathering of steps into a view's columns.
#include "scripttools/TimelineSource.h"

#include "script/Script.h"

#include <algorithm>
#include <cmath>

namespace {

// Lines count from 1 but source.Line from 0. A number outside the script gives the default origin,
// with empty texts and timeWritten true.
EventOrigin OriginOf(const ScriptSource& source, int number)
{
    EventOrigin origin;
    if (number < 1 || number > source.LineCount())
        return origin;
    const ScriptLine& line = source.Line(number - 1);
    origin.text = source.RawText(line);
    if (line.expanded)
        origin.expanded = source.ExpandedText(line);
    origin.timeWritten = source.Written(line, TokenTime);
    return origin;
}

} // namespace

std::vector<SlotLine> CollectSlotLines(const Script& script)
{
    std::vector<SlotLine> lines;
    const ScriptSource& source = script.Source();
    for (int i = 0; i < script.EventCount(); ++i) {
        const ScriptEvent& event = script.Event(i);
        // Applies the same scene test as the timeline model's lanes, but does not look at the
        // timeline's end, so late lines are listed too.
        if (!WritesSlot(event) || event.scene < 0 || event.scene >= Script::MaxScenes)
            continue;
        // A Trig names a bool slot whatever type it was written with.
        const ValueType type =
            event.kind == EventTrig ? ValueBool : static_cast<ValueType>(event.valueType);
        // EventLine takes the event's index in the script, so the loop has to keep i rather than
        // count the lines it collects.
        const int line = source.EventLine(i);
        lines.push_back({event.scene,
                         {type, event.slot},
                         event.kind,
                         event.start,
                         line,
                         event.kind == EventFade ? event.end : event.start,
                         OriginOf(source, line)});
    }
    return lines;
}

// Unlike the model's pattern bands, this keeps DisablePattern lines, switches past the end and
// those replaced at the same ms, because each is a line of the script in its own right.
std::vector<SwitchLine> CollectSwitchLines(const Script& script)
{
    std::vector<SwitchLine> switches;
    for (int i = 0; i < script.EventCount(); ++i) {
        const ScriptEvent& event = script.Event(i);
        if (event.kind != EventPattern)
            continue;
        const int line = script.Source().EventLine(i);
        switches.push_back({event.start, event.lngValue, line, OriginOf(script.Source(), line)});
    }
    return switches;
}

// source.musicPath and source.timeline must be filled in before the call; previous may be null at
// the first reading.
void ReadTimelineMusic(TimelineSource& source, const TimelineSource* previous)
{
    const TimelineModel& timeline = source.timeline;
    // The sections are read anew even when the wave is reused, because they also depend on
    // msPerBar, which can change while the music and the end stay the same.
    source.sections = ReadMusicSections(source.musicPath, timeline.msPerBar, timeline.endMs);
    if (previous && previous->musicPath == source.musicPath &&
        previous->timeline.endMs == timeline.endMs) {
        source.wave = previous->wave;
        return;
    }
    // The steps stop short of the end, and the end itself closes the last one. An end at 25 gives
    // the edges 0, 10, 20 and 25, so three peaks with the last only 5 ms long; an end at 0 gives
    // one edge and no peaks.
    std::vector<double> edges;
    for (double ms = 0.0; ms < timeline.endMs; ms += TimelineWaveStepMs)
        edges.push_back(ms);
    edges.push_back(timeline.endMs);
    source.wave = ReadMusicWave(source.musicPath, timeline.endMs, edges);
}

WavePeak GatherPeaks(const std::vector<WavePeak>& peaks, double fromMs, double toMs)
{
    WavePeak gathered;
    // Written as a negated comparison so that a NaN bound is turned away as well as an empty or
    // reversed stretch.
    if (peaks.empty() || !(toMs > fromMs))
        return gathered;
    const double last = static_cast<double>(peaks.size());
    // The stretch is rounded outwards to whole steps: 25 to 47 ms gives first 2 and end 5, so the
    // steps covering 20 to 50 ms are gathered. Neighbouring columns can therefore share a step,
    // and a short peak is not lost between them.
    const double first = std::clamp(std::floor(fromMs / TimelineWaveStepMs), 0.0, last);
    // A stretch narrower than a step still shows the step it lies in.
    const double end = std::clamp(std::ceil(toMs / TimelineWaveStepMs), first + 1.0, last);
    for (size_t i = static_cast<size_t>(first); i < static_cast<size_t>(end); ++i) {
        gathered.low = std::min(gathered.low, peaks[i].low);
        gathered.high = std::max(gathered.high, peaks[i].high);
        gathered.rms = std::max(gathered.rms, peaks[i].rms);
    }
    return gathered;
}
