// The timeline picture: loads the script with the checking host, plays it in
// memory frame by frame for what really runs and pulses, decodes the music's
// envelope, then draws every band with cairo and writes one PNG.
#include "scripttools/TimelineImage.h"

#include "platform/PlatformAudioDecode.h"
#include "script/Script.h"
#include "scripttools/CheckingHost.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using namespace TimelineLayout;

namespace {

constexpr Colour TextColour{200, 204, 212};
constexpr Colour DimText{120, 126, 138};
constexpr Colour PanelColour{25, 28, 35};
constexpr Colour SeparatorColour{38, 42, 51};
constexpr Colour WaveColour{52, 96, 128};
constexpr Colour WaveCoreColour{127, 196, 238};
constexpr Colour White{255, 255, 255};
// Tints that tell a lane's dbl slots apart: slot k mixes the lane's colour
// with SlotTints[k % 5].
constexpr Colour SlotTints[5] = {
    {255, 255, 255}, {255, 230, 120}, {140, 230, 255}, {255, 150, 220}, {170, 255, 170}};
const char* const SceneNames[] = {"background",  "road",      "molecule",
                                  "eye montage", "particles", "post-processing"};
const char* const Font = "DejaVu Sans";
constexpr double Pi = 3.14159265358979323846;
// The decoded music is kept below this many samples, whatever its length.
constexpr double MostSamples = 16e6;

struct Span {
    unsigned from, to;
};

struct Section {
    std::string name;
    double fromMs, toMs;
};

struct SceneLane {
    int scene = 0;
    std::vector<Span> runs;
    std::vector<ScriptEvent> events; // this scene's Set, Fade and Trig lines
    double low = 0.0, high = 1.0;    // the values at RampBottom and RampTop
};

struct Timeline {
    std::string scriptPath;
    double msPerBar = 1920.0, msPerBeat = 480.0;
    unsigned startMs = 0, endMs = 0; // endMs: where the picture ends
    bool cut = false;                // the timeline goes on past MaxTimelineMs
    double pxPerBar = PixelsPerBar;
    int plotWidth = MinPlotWidth;
    std::vector<ScriptEvent> patternEvents; // by time
    std::vector<unsigned> syncs;
    std::vector<SceneLane> lanes;
    std::string musicPath, musicNote;
    std::vector<float> low, high, rms; // per plot column, full scale 1
    std::vector<Section> sections;
    std::string sectionsNote;

    double X(double ms) const { return PlotLeft + ms * pxPerBar / msPerBar; }
    int Column(double ms) const { return static_cast<int>(std::floor(X(ms))); }
    double Ms(double x) const { return (x - PlotLeft) * msPerBar / pxPerBar; }
    // A band that began before the Goto is named again where playing starts
    // (its first name is dimmed with the rest of what is not played).
    std::vector<int> LabelColumns(int from) const
    {
        const int played = Column(startMs);
        if (startMs > 0 && from < played)
            return {from, played};
        return {from};
    }
    int LanesBottom() const { return SceneLanesTop + static_cast<int>(lanes.size()) * LaneHeight; }
};

bool SceneEvent(const ScriptEvent& event)
{
    return (event.kind == EventSet || event.kind == EventFade || event.kind == EventTrig) &&
           event.scene >= 0 && event.scene < Script::MaxScenes;
}

bool IsDbl(const ScriptEvent& event)
{
    return (event.kind == EventSet || event.kind == EventFade) && event.valueType == ValueDbl;
}

double FadeTo(const ScriptEvent& fade)
{
    return fade.fadeFrom + fade.dblValue * static_cast<double>(fade.end - fade.start);
}

void Widen(SceneLane& lane, double value)
{
    // Values out of all proportion (or not numbers) would flatten the rest.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return;
    lane.low = std::min(lane.low, value);
    lane.high = std::max(lane.high, value);
}

void ChooseScale(Timeline& t)
{
    const double bars = t.endMs / t.msPerBar;
    const double width = bars * PixelsPerBar;
    if (bars <= 0.0)
        return;
    if (width > MaxPlotWidth)
        t.pxPerBar = MaxPlotWidth / bars;
    else if (width < MinPlotWidth)
        t.pxPerBar = MinPlotWidth / bars;
    t.plotWidth = static_cast<int>(std::ceil(bars * t.pxPerBar - 1e-9));
}

// Reads the events (playing marks them done, so first), then plays the
// timeline as the presentation would at FrameMs a frame.
void Collect(Script& script, Timeline& t)
{
    t.msPerBar = script.MsPerBar();
    t.msPerBeat = script.MsPerBeat();
    t.startMs = script.StartPosition();
    t.cut = script.EndTime() > MaxTimelineMs;
    t.endMs = std::min(script.EndTime(), MaxTimelineMs);
    ChooseScale(t);

    bool used[Script::MaxScenes] = {};
    for (int i = 0; i < script.EventCount(); ++i)
        if (SceneEvent(script.Event(i)))
            used[script.Event(i).scene] = true;
    for (int scene = 0; scene < Script::MaxScenes; ++scene)
        if (used[scene]) {
            t.lanes.emplace_back();
            t.lanes.back().scene = scene;
        }
    for (int i = 0; i < script.EventCount(); ++i) {
        const ScriptEvent& event = script.Event(i);
        if (event.kind == EventPattern)
            t.patternEvents.push_back(event);
        if (!SceneEvent(event))
            continue;
        for (SceneLane& lane : t.lanes)
            if (lane.scene == event.scene) {
                lane.events.push_back(event);
                if (event.kind == EventFade && event.valueType == ValueDbl) {
                    Widen(lane, event.fadeFrom);
                    Widen(lane, FadeTo(event));
                } else if (IsDbl(event)) {
                    Widen(lane, event.dblValue);
                }
            }
    }
    // Pattern switches in one frame: the later line wins, so order by time only.
    std::stable_sort(t.patternEvents.begin(), t.patternEvents.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.start < b.start; });

    std::vector<long long> runningSince(t.lanes.size(), -1);
    script.Start();
    while (!script.IsFinished() && script.Now() < t.endMs) {
        script.Advance(FrameMs);
        const unsigned now = std::min(script.Now(), t.endMs);
        if (script.LastFrameSynced())
            t.syncs.push_back(now);
        for (size_t i = 0; i < t.lanes.size(); ++i) {
            const bool running = script.Params(t.lanes[i].scene)->flag[ParamsRunFlag] != 0;
            if (running && runningSince[i] < 0) {
                runningSince[i] = now;
            } else if (!running && runningSince[i] >= 0) {
                t.lanes[i].runs.push_back({static_cast<unsigned>(runningSince[i]), now});
                runningSince[i] = -1;
            }
        }
    }
    for (size_t i = 0; i < t.lanes.size(); ++i)
        if (runningSince[i] >= 0)
            t.lanes[i].runs.push_back({static_cast<unsigned>(runningSince[i]), t.endMs});
}

// The music's min, max and loudness per plot column, from the start of the
// timeline (Goto moves the music with it, so music time is timeline time).
void ReadMusic(Timeline& t)
{
    if (t.musicPath.empty()) {
        t.musicNote = "no music: the script has no LoadMusic line";
        return;
    }
    if (t.endMs == 0)
        return;
    const int rate =
        static_cast<int>(std::min(11025.0, std::max(1000.0, MostSamples * 1000.0 / t.endMs)));
    std::vector<std::int16_t> pcm;
    std::string error;
    if (!PlatformDecodeAudio(t.musicPath.c_str(), 0, t.endMs, rate, 1, pcm, error)) {
        t.musicNote = "music not drawn: " + error;
        return;
    }
    const auto sampleAt = [&](double ms) {
        const double index = std::floor(ms * rate / 1000.0);
        return static_cast<size_t>(std::min(std::max(index, 0.0), static_cast<double>(pcm.size())));
    };
    t.low.assign(t.plotWidth, 0.0f);
    t.high.assign(t.plotWidth, 0.0f);
    t.rms.assign(t.plotWidth, 0.0f);
    for (int c = 0; c < t.plotWidth; ++c) {
        const size_t from = sampleAt(t.Ms(PlotLeft + c));
        const size_t to =
            std::max(sampleAt(t.Ms(PlotLeft + c + 1)), std::min(from + 1, pcm.size()));
        if (from >= to)
            continue;
        int low = 32767, high = -32768;
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) {
            low = std::min<int>(low, pcm[i]);
            high = std::max<int>(high, pcm[i]);
            sum += static_cast<double>(pcm[i]) * pcm[i];
        }
        t.low[c] = low / 32768.0f;
        t.high[c] = high / 32768.0f;
        t.rms[c] = static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)) / 32768.0);
    }
}

std::string SectionsPath(const std::string& musicPath)
{
    const size_t slash = musicPath.find_last_of('/');
    const size_t dot = musicPath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return musicPath + ".txt";
    return musicPath.substr(0, dot) + ".txt";
}

// The sections are counted in the music's own bars: the file's ms_per_bar
// (or bpm and beats_per_bar) wins over the script's tempo.
void ReadSections(Timeline& t)
{
    if (t.musicPath.empty()) {
        t.sectionsNote = "no sections: no music";
        return;
    }
    const std::string path = SectionsPath(t.musicPath);
    std::ifstream file(path);
    if (!file) {
        t.sectionsNote = "no sections: " + path + " cannot be read";
        return;
    }
    double msPerBar = 0.0, bpm = 0.0, beatsPerBar = 0.0;
    std::vector<std::pair<double, std::string>> starts;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string key, name, barWord;
        double bar = 0.0;
        words >> key;
        if (key == "section" && words >> name >> barWord >> bar && barWord == "bar" && bar >= 0)
            starts.emplace_back(bar, name);
        else if (key == "ms_per_bar")
            words >> msPerBar;
        else if (key == "bpm")
            words >> bpm;
        else if (key == "beats_per_bar")
            words >> beatsPerBar;
    }
    if (!(msPerBar > 0.0))
        msPerBar = bpm > 0.0 && beatsPerBar > 0.0 ? 60000.0 / bpm * beatsPerBar : t.msPerBar;
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < starts.size(); ++i) {
        const double from = starts[i].first * msPerBar;
        const double to = i + 1 < starts.size() ? starts[i + 1].first * msPerBar : t.endMs;
        if (from < t.endMs && to > from)
            t.sections.push_back({starts[i].second, from, std::min<double>(to, t.endMs)});
    }
    if (t.sections.empty())
        t.sectionsNote = "no sections in " + path;
}

// Drawing.

Colour Mix(Colour a, Colour b, double amountOfB)
{
    const auto channel = [&](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * amountOfB));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

void Source(cairo_t* cr, Colour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, Colour c, double alpha = 1.0)
{
    Source(cr, c, alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Returns the x after the text.
double Text(cairo_t* cr, double x, double y, const std::string& text, double size, Colour c,
            bool bold = false)
{
    cairo_select_font_face(cr, Font, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    Source(cr, c);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    double endX = 0.0, endY = 0.0;
    cairo_get_current_point(cr, &endX, &endY);
    return endX;
}

void TextLeftOf(cairo_t* cr, double right, double y, const std::string& text, double size, Colour c)
{
    cairo_select_font_face(cr, Font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    Text(cr, right - extents.x_advance, y, text, size, c);
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string SlotName(const ScriptEvent& event)
{
    const char* type = event.valueType == ValueDbl   ? "dbl"
                       : event.valueType == ValueLng ? "lng"
                                                     : "bool";
    return std::string(type) + "." + std::to_string(event.slot);
}

void DrawTitle(cairo_t* cr, const Timeline& t)
{
    double x = Text(cr, 12, 22, t.scriptPath, 15, White, true);
    const double bars = t.endMs / t.msPerBar;
    std::string about = "   " + Format("%.6g BPM", 60000.0 / t.msPerBeat) + ", " +
                        Format("%.6g beats a bar", t.msPerBar / t.msPerBeat) + " (" +
                        Format("%.6g ms)", t.msPerBar) + "  \xc2\xb7  end " +
                        Format("#%.6g", bars) + " (" + std::to_string(t.endMs) + " ms)";
    if (t.cut)
        about += ", the first hour only";
    if (t.startMs > 0)
        about += "  \xc2\xb7  Goto " + Format("#%.6g", t.startMs / t.msPerBar);
    about += "  \xc2\xb7  " + Format("%.6g px a bar", t.pxPerBar) + ", " +
             Format("%.4g ms a px", t.msPerBar / t.pxPerBar);
    Text(cr, x, 22, about, 12, TextColour);
}

void DrawSections(cairo_t* cr, const Timeline& t)
{
    Text(cr, 12, SectionTop + 14, "sections", 11, DimText);
    if (t.sections.empty()) {
        Text(cr, PlotLeft + 6, SectionTop + 14, t.sectionsNote, 11, DimText);
        return;
    }
    for (size_t i = 0; i < t.sections.size(); ++i) {
        const Section& s = t.sections[i];
        const int from = t.Column(s.fromMs), to = std::max(t.Column(s.toMs), from + 1);
        FillRect(cr, from, SectionTop, to - from, SectionHeight, SectionColours[i % 2]);
        FillRect(cr, from, SectionTop, 2, SectionHeight, Mix(SectionColours[i % 2], White, 0.35));
        cairo_save(cr);
        cairo_rectangle(cr, from, SectionTop, to - from, SectionHeight);
        cairo_clip(cr);
        for (int x : t.LabelColumns(from))
            Text(cr, x + 6, SectionTop + 14, s.name, 11, TextColour, true);
        cairo_restore(cr);
    }
}

void DrawGrid(cairo_t* cr, const Timeline& t)
{
    int gridStep = 1;
    while (gridStep * t.pxPerBar < 4.0)
        gridStep *= 2;
    int labelStep = std::max(4, gridStep);
    while (labelStep * t.pxPerBar < 96.0)
        labelStep *= 2;
    const int top = SectionTop + SectionHeight, bottom = t.LanesBottom();
    if (t.msPerBeat * t.pxPerBar / t.msPerBar >= 4.0)
        for (double beat = 0; beat * t.msPerBeat <= t.endMs; ++beat)
            FillRect(cr, t.Column(beat * t.msPerBeat), RulerTop, 1, 4, GridColour);
    for (long bar = 0; bar * t.msPerBar <= t.endMs; bar += gridStep) {
        const int x = t.Column(bar * t.msPerBar);
        const bool labelled = bar % labelStep == 0;
        FillRect(cr, x, top, 1, bottom - top, labelled ? MajorGridColour : GridColour);
        if (labelled)
            Text(cr, x + 3, RulerTop + 14, "#" + std::to_string(bar), 11, TextColour);
    }
    Text(cr, 12, RulerTop + 14, "bars", 11, DimText);
}

void DrawWave(cairo_t* cr, const Timeline& t)
{
    const double middle = WaveTop + WaveHeight / 2.0, half = WaveHeight / 2.0 - 4.0;
    Text(cr, 12, WaveTop + 18, "music", 11, DimText);
    if (!t.musicPath.empty()) {
        const size_t slash = t.musicPath.find_last_of('/');
        Text(cr, 12, WaveTop + 34,
             slash == std::string::npos ? t.musicPath : t.musicPath.substr(slash + 1), 11,
             TextColour);
    }
    if (t.low.empty()) {
        FillRect(cr, PlotLeft, std::floor(middle), t.plotWidth, 1, WaveColour);
        Text(cr, PlotLeft + 8, WaveTop + 20, t.musicNote, 12, TextColour);
        return;
    }
    for (int c = 0; c < t.plotWidth; ++c) {
        const double top = std::floor(middle - t.high[c] * half);
        const double bottom = std::ceil(middle - t.low[c] * half);
        FillRect(cr, PlotLeft + c, top, 1, std::max(1.0, bottom - top), WaveColour);
        const double core = std::ceil(t.rms[c] * half);
        if (core > 0)
            FillRect(cr, PlotLeft + c, std::floor(middle - core), 1, 2 * core, WaveCoreColour);
    }
}

void DrawSyncLane(cairo_t* cr, const Timeline& t)
{
    const int top = SyncLaneTop;
    FillRect(cr, 0, top, PlotLeft + t.plotWidth + RightMargin, 1, SeparatorColour);
    Text(cr, 12, top + 17, "sync pulses", 12, SyncColour, true);
    Text(cr, 12, top + 32, "bool.10, every scene", 10, DimText);
    for (size_t i = 0; i < t.patternEvents.size(); ++i) {
        const ScriptEvent& event = t.patternEvents[i];
        if (event.lngValue < 0 || event.start >= t.endMs)
            continue;
        const unsigned to = i + 1 < t.patternEvents.size()
                                ? std::min(t.patternEvents[i + 1].start, t.endMs)
                                : t.endMs;
        const int from = t.Column(event.start), end = t.Column(to);
        if (end <= from)
            continue;
        const Colour band = Mix(Background, SyncColour, 0.18);
        FillRect(cr, from, top + PatternBandTop, end - from, PatternBandBottom - PatternBandTop,
                 band);
        cairo_save(cr);
        cairo_rectangle(cr, from, top + PatternBandTop, end - from,
                        PatternBandBottom - PatternBandTop);
        cairo_clip(cr);
        for (int x : t.LabelColumns(from))
            Text(cr, x + 4, top + PatternBandBottom - 3,
                 "pattern " + std::to_string(event.lngValue), 10, Mix(SyncColour, White, 0.3));
        cairo_restore(cr);
    }
    for (unsigned ms : t.syncs)
        FillRect(cr, t.Column(ms), top + SyncTickTop, 1, SyncTickBottom - SyncTickTop, SyncColour);
}

double RampY(const SceneLane& lane, int top, double value)
{
    const double span = lane.high - lane.low;
    double share = std::isfinite(value) && span > 0 ? (value - lane.low) / span : 0.0;
    share = std::min(std::max(share, -0.1), 1.1);
    return top + RampBottom - share * (RampBottom - RampTop);
}

// The doubles: each Fade as a ramp, each Set as a dot, and a faint line for
// the value held until the slot's next event.
void DrawValues(cairo_t* cr, const Timeline& t, const SceneLane& lane, int top)
{
    const Colour laneColour = LaneColours[lane.scene % 8];
    std::vector<ScriptEvent> values;
    for (const ScriptEvent& event : lane.events)
        if (IsDbl(event) && event.start < t.endMs && event.end >= event.start)
            values.push_back(event);
    std::stable_sort(values.begin(), values.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.start < b.start; });

    cairo_save(cr);
    cairo_rectangle(cr, PlotLeft, top + 1, t.plotWidth, LaneHeight - 1);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (size_t i = 0; i < values.size(); ++i) {
        const ScriptEvent& event = values[i];
        const Colour colour = Mix(laneColour, SlotTints[event.slot % 5], 0.5);
        const bool fade = event.kind == EventFade;
        const double value = fade ? FadeTo(event) : event.dblValue;
        const unsigned holdFrom = fade ? event.end : event.start;
        unsigned holdTo = t.endMs;
        for (size_t j = i + 1; j < values.size(); ++j)
            if (values[j].slot == event.slot && values[j].start >= holdFrom) {
                holdTo = std::min(values[j].start, t.endMs);
                break;
            }
        if (holdTo > holdFrom) {
            Source(cr, colour, 0.45);
            cairo_set_line_width(cr, 1.0);
            const double y = std::floor(RampY(lane, top, value)) + 0.5;
            cairo_move_to(cr, t.X(holdFrom), y);
            cairo_line_to(cr, t.X(holdTo), y);
            cairo_stroke(cr);
        }
        Source(cr, colour);
        if (fade) {
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, t.X(event.start), RampY(lane, top, event.fadeFrom));
            cairo_line_to(cr, t.X(event.end), RampY(lane, top, value));
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, t.X(event.start), RampY(lane, top, value), 2.5, 0, 2 * Pi);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Trig ticks, and the other Sets (lng, bool but bool.0) as stems with their value.
void DrawMarks(cairo_t* cr, const Timeline& t, const SceneLane& lane, int top)
{
    double labelsEnd = 0.0;
    for (const ScriptEvent& event : lane.events) {
        if (event.start >= t.endMs || event.kind != EventSet || event.valueType == ValueDbl ||
            (event.valueType == ValueBool && event.slot == ParamsRunFlag))
            continue;
        const int x = t.Column(event.start);
        FillRect(cr, x, top + MarkTop, 1, MarkBottom - MarkTop, DimText);
        if (x + 3 < labelsEnd)
            continue;
        const std::string value = event.valueType == ValueLng ? std::to_string(event.lngValue)
                                  : event.boolValue           ? "true"
                                                              : "false";
        labelsEnd =
            Text(cr, x + 3, top + MarkBottom - 1, SlotName(event) + " " + value, 9, DimText) + 4;
    }
    for (const ScriptEvent& event : lane.events)
        if (event.kind == EventTrig && event.start < t.endMs)
            FillRect(cr, t.Column(event.start), top + MarkTop, 2, MarkBottom - MarkTop, TrigColour);
}

void DrawLane(cairo_t* cr, const Timeline& t, const SceneLane& lane, int top)
{
    const Colour colour = LaneColours[lane.scene % 8];
    FillRect(cr, 0, top, PlotLeft + t.plotWidth + RightMargin, 1, SeparatorColour);
    std::string name = std::to_string(lane.scene);
    if (lane.scene < 6)
        name += std::string(" ") + SceneNames[lane.scene];
    Text(cr, 12, top + 18, name, 12, colour, true);

    // What the lane shows besides the run, under its name.
    std::vector<std::string> fades, trigs;
    for (const ScriptEvent& event : lane.events) {
        std::vector<std::string>& list = event.kind == EventFade ? fades : trigs;
        if ((event.kind == EventFade || event.kind == EventTrig) &&
            std::find(list.begin(), list.end(), SlotName(event)) == list.end())
            list.push_back(SlotName(event));
    }
    std::sort(fades.begin(), fades.end());
    std::sort(trigs.begin(), trigs.end());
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
    listLine("fades", fades);
    listLine("trig", trigs);

    FillRect(cr, PlotLeft, top + RunTop, t.plotWidth, RunBottom - RunTop,
             Mix(Background, colour, 0.1));
    for (const Span& run : lane.runs) {
        const int from = t.Column(run.from);
        FillRect(cr, from, top + RunTop, std::max(1, t.Column(run.to) - from), RunBottom - RunTop,
                 colour);
    }
    if (lane.low < 0.0 || lane.high > 1.0) {
        TextLeftOf(cr, PlotLeft - 12, top + RampTop + 4, Format("%.3g", lane.high), 9, DimText);
        TextLeftOf(cr, PlotLeft - 12, top + RampBottom + 3, Format("%.3g", lane.low), 9, DimText);
    }
    DrawValues(cr, t, lane, top);
    DrawMarks(cr, t, lane, top);
}

void DrawLegend(cairo_t* cr, const Timeline& t)
{
    const int y = t.LanesBottom() + 17;
    FillRect(cr, 0, t.LanesBottom(), PlotLeft + t.plotWidth + RightMargin, 1, SeparatorColour);
    double x = 12;
    FillRect(cr, x, y - 8, 18, 8, LaneColours[1]);
    x = Text(cr, x + 24, y, "runs (bool.0 as played)", 11, TextColour) + 18;
    Source(cr, Mix(LaneColours[1], White, 0.5));
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 18, y - 9);
    cairo_stroke(cr);
    x = Text(cr, x + 24, y, "fades, dots: Set dbl", 11, TextColour) + 18;
    FillRect(cr, x, y - 10, 2, 10, TrigColour);
    x = Text(cr, x + 8, y, "Trig", 11, TextColour) + 18;
    FillRect(cr, x, y - 10, 1, 10, SyncColour);
    Text(cr, x + 7, y, "sync pulse (frames of " + std::to_string(FrameMs) + " ms)", 11, TextColour);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The picture as PNG bytes; empty if cairo could not make it.
std::vector<unsigned char> Draw(const Timeline& t)
{
    const int width = std::max(PlotLeft + t.plotWidth + RightMargin, 900);
    const int height = t.LanesBottom() + FooterHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    FillRect(cr, 0, 0, width, height, Background);
    FillRect(cr, 0, SectionTop, PlotLeft - 8, t.LanesBottom() - SectionTop, PanelColour);

    DrawSections(cr, t);
    DrawGrid(cr, t);
    DrawWave(cr, t);
    DrawSyncLane(cr, t);
    for (size_t i = 0; i < t.lanes.size(); ++i)
        DrawLane(cr, t, t.lanes[i], SceneLanesTop + static_cast<int>(i) * LaneHeight);
    if (t.startMs > 0) {
        const double to = t.X(std::min(t.startMs, t.endMs));
        FillRect(cr, PlotLeft, SectionTop, to - PlotLeft, t.LanesBottom() - SectionTop, Background,
                 0.6);
        Text(cr, PlotLeft + 6, RulerTop - 6, "before Goto: not played", 11, TextColour);
    }
    DrawTitle(cr, t);
    DrawLegend(cr, t);

    std::vector<unsigned char> png;
    cairo_surface_flush(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
        png.clear();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return png;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes,
               std::string& reason)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok)
        reason = std::strerror(errno);
    if (std::fclose(file) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok)
        std::remove(path.c_str()); // what was written of it is no picture
    return ok;
}

} // namespace

int RunTimelineImage(const std::string& imagePath, const std::string& scriptPath, std::FILE* err)
{
    auto script = std::make_unique<Script>();
    CheckingHost host(scriptPath.c_str(), *script, err);
    script->SetHost(&host);
    if (!script->Load(scriptPath.c_str(), nullptr)) {
        if (host.Problems() == 0)
            std::fprintf(err, "%s:0: Cannot open the script file\n", scriptPath.c_str());
        return 1;
    }
    Timeline timeline;
    timeline.scriptPath = scriptPath;
    timeline.musicPath = host.MusicPath();
    Collect(*script, timeline);
    ReadMusic(timeline);
    ReadSections(timeline);

    const std::vector<unsigned char> png = Draw(timeline);
    if (png.empty()) {
        std::fprintf(err, "%s: Cannot draw the timeline picture\n", imagePath.c_str());
        return 1;
    }
    std::string reason;
    if (!WriteFile(imagePath, png, reason)) {
        std::fprintf(err, "%s: Cannot write the timeline picture (%s)\n", imagePath.c_str(),
                     reason.c_str());
        return 1;
    }
    return 0;
}
