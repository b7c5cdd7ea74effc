// The live timeline's data: slot lines, the music at a fixed step, and the
// gathering of steps into a view's columns.
#include "scripttools/TimelineSource.h"

#include "script/Script.h"

#include <algorithm>
#include <cmath>

namespace {

EventOrigin OriginOf(const Script& script, int number)
{
    EventOrigin origin;
    if (number < 1 || number > script.LineCount())
        return origin;
    const ScriptLine& line = script.Line(number - 1);
    origin.text = script.RawText(line);
    if (line.expanded)
        origin.expanded = script.ExpandedText(line);
    origin.timeWritten = line.timeCount > 0 && script.RawColumn(line, line.timeCount - 1) >= 0;
    return origin;
}

} // namespace

std::vector<SlotLine> CollectSlotLines(const Script& script)
{
    std::vector<SlotLine> lines;
    for (int i = 0; i < script.EventCount(); ++i) {
        const ScriptEvent& event = script.Event(i);
        const bool slotEvent =
            event.kind == EventSet || event.kind == EventFade || event.kind == EventTrig;
        if (!slotEvent || event.scene < 0 || event.scene >= Script::MaxScenes)
            continue;
        // A Trig names a bool slot whatever type it was written with.
        const ValueType type =
            event.kind == EventTrig ? ValueBool : static_cast<ValueType>(event.valueType);
        const int line = script.EventLine(i);
        lines.push_back({event.scene,
                         {type, event.slot},
                         event.kind,
                         event.start,
                         line,
                         event.kind == EventFade ? event.end : event.start,
                         OriginOf(script, line)});
    }
    return lines;
}

std::vector<SwitchLine> CollectSwitchLines(const Script& script)
{
    std::vector<SwitchLine> switches;
    for (int i = 0; i < script.EventCount(); ++i) {
        const ScriptEvent& event = script.Event(i);
        if (event.kind != EventPattern)
            continue;
        const int line = script.EventLine(i);
        switches.push_back({event.start, event.lngValue, line, OriginOf(script, line)});
    }
    return switches;
}

void ReadTimelineMusic(TimelineSource& source, const TimelineSource* previous)
{
    const TimelineModel& timeline = source.timeline;
    source.sections = ReadMusicSections(source.musicPath, timeline.msPerBar, timeline.endMs);
    if (previous && previous->musicPath == source.musicPath &&
        previous->timeline.endMs == timeline.endMs) {
        source.wave = previous->wave;
        return;
    }
    std::vector<double> edges;
    for (double ms = 0.0; ms < timeline.endMs; ms += TimelineWaveStepMs)
        edges.push_back(ms);
    edges.push_back(timeline.endMs);
    source.wave = ReadMusicWave(source.musicPath, timeline.endMs, edges);
}

WavePeak GatherPeaks(const std::vector<WavePeak>& peaks, double fromMs, double toMs)
{
    WavePeak gathered;
    if (peaks.empty() || !(toMs > fromMs))
        return gathered;
    const double last = static_cast<double>(peaks.size());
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
