// The timeline picture: its rows drawn top to bottom over the scale's
// columns, the part before the Goto dimmed, then written out as PNG bytes.
#include "scripttools/TimelineDrawing.h"

#include "platform/PlatformPathSyntax.h"
#include "script/EffectParams.h"
#include "script/ScriptCommands.h"
#include "scripttools/TimelinePaint.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

using namespace TimelinePaint;

namespace {

// The picture being drawn and its scale.
struct Plot {
    // Both are references, so the picture must outlive the Plot.
    const TimelinePicture& picture;
    const TimelineModel& t;
    TimelineScale s;

    // The grid, the panel, the legend and the picture's height all hang on this, so one more lane
    // moves them together.
    int LanesBottom() const
    {
        return SceneLanesTop + static_cast<int>(t.lanes.size()) * LaneHeight;
    }
    // A band that began before the Goto is named again where playing starts
    // (its first name is dimmed with the rest of what is not played).
    std::vector<int> LabelColumns(int from) const
    {
        const int played = s.Column(t.startMs);
        // With from at column 100 and the Goto at 300 this gives 100 and 300. The end of the band
        // is not looked at: if it ends before 300, the callers' clip hides the second name.
        if (t.startMs > 0 && from < played)
            return {from, played};
        return {from};
    }
};

void DrawTitle(cairo_t* cr, const Plot& f)
{
    const TimelineModel& t = f.t;
    double x = Text(cr, 12, 22, f.picture.scriptPath, 15, White, true);
    // At 500 ms a beat and 2000 ms a bar, an end of 60000 ms is written as 120 BPM, 4 beats a bar
    // and #30.
    const double bars = t.endMs / t.msPerBar;
    std::string about = "   " + Format("%.6g BPM", 60000.0 / t.msPerBeat) + ", " +
                        Format("%.6g beats a bar", t.msPerBar / t.msPerBeat) + " (" +
                        Format("%.6g ms)", t.msPerBar) + "  \xc2\xb7  end " +
                        Format("#%.6g", bars) + " (" + std::to_string(t.endMs) + " ms)";
    if (t.cut)
        about += ", the first hour only";
    if (t.startMs > 0)
        about += std::string("  \xc2\xb7  ") + CommandName(CommandGoto) + " " +
                 Format("#%.6g", t.startMs / t.msPerBar);
    about += "  \xc2\xb7  " + Format("%.6g px a bar", f.s.pxPerBar) + ", " +
             Format("%.4g ms a px", t.msPerBar / f.s.pxPerBar);
    Text(cr, x, 22, about, 12, TextColour);
}

void DrawSections(cairo_t* cr, const Plot& f)
{
    const MusicSections& sections = f.picture.sections;
    Text(cr, 12, SectionTop + 14, "sections", 11, DimText);
    if (sections.list.empty()) {
        Text(cr, f.s.plotLeft + 6, SectionTop + 14, sections.note, 11, DimText);
        return;
    }
    for (size_t i = 0; i < sections.list.size(); ++i) {
        const MusicSection& section = sections.list[i];
        const int from = f.s.Column(section.fromMs);
        // A section shorter than a column still gets one, so it can't vanish from the row.
        const int to = std::max(f.s.Column(section.toMs), from + 1);
        FillRect(cr, from, SectionTop, to - from, SectionHeight, SectionColours[i % 2]);
        FillRect(cr, from, SectionTop, 2, SectionHeight, Mix(SectionColours[i % 2], White, 0.35));
        // The clip keeps a long name from running over the next section, and the restore lifts it
        // again before the next one is drawn.
        cairo_save(cr);
        cairo_rectangle(cr, from, SectionTop, to - from, SectionHeight);
        cairo_clip(cr);
        for (int x : f.LabelColumns(from))
            Text(cr, x + 6, SectionTop + 14, section.name, 11, TextColour, true);
        cairo_restore(cr);
    }
}

// A line at every bar (every second, fourth... where bars get narrow), a
// number at every fourth or more, beat ticks on the ruler where they fit.
void DrawGrid(cairo_t* cr, const Plot& f)
{
    const TimelineModel& t = f.t;
    // Doubles until the lines are at least 4 pixels apart: at 1.5 pixels a bar, steps 1 and 2 give
    // 1.5 and 3, and 4 gives 6. pxPerBar must be above zero for this to end.
    int gridStep = 1;
    while (gridStep * f.s.pxPerBar < 4.0)
        gridStep *= 2;
    // Starts at no less than gridStep and only doubles, so labelStep is a multiple of gridStep and
    // each labelled bar is one the loop below visits. At 1.5 pixels a bar it stops at 64, where
    // the numbers stand 96 pixels apart.
    int labelStep = std::max(4, gridStep);
    while (labelStep * f.s.pxPerBar < 96.0)
        labelStep *= 2;
    const int top = SectionTop + SectionHeight, bottom = f.LanesBottom();
    // This is the width of a beat in pixels: 500 ms beats in a 2000 ms bar of 40 pixels give 10,
    // so ticks are drawn. Below 4 they would run together.
    if (t.msPerBeat * f.s.pxPerBar / t.msPerBar >= 4.0)
        for (double beat = 0; beat * t.msPerBeat <= t.endMs; ++beat)
            FillRect(cr, f.s.Column(beat * t.msPerBeat), RulerTop, 1, 4, GridColour);
    // Each position is worked out from the bar number, not added up, so rounding does not pile up
    // along a long script.
    for (long bar = 0; bar * t.msPerBar <= t.endMs; bar += gridStep) {
        const int x = f.s.Column(bar * t.msPerBar);
        const bool labelled = bar % labelStep == 0;
        FillRect(cr, x, top, 1, bottom - top, labelled ? MajorGridColour : GridColour);
        if (labelled)
            Text(cr, x + 3, RulerTop + 14, "#" + std::to_string(bar), 11, TextColour);
    }
    Text(cr, 12, RulerTop + 14, "bars", 11, DimText);
}

void DrawWave(cairo_t* cr, const Plot& f)
{
    const std::string& musicPath = f.picture.musicPath;
    const std::vector<WavePeak>& peaks = f.picture.wave.peaks;
    // The peaks carry no times of their own: peak c is simply drawn in plot column c. A wave read
    // for another scale would therefore be drawn at the wrong times.
    assert((peaks.empty() || peaks.size() == static_cast<size_t>(f.s.plotWidth)) &&
           "give the wave one peak per column of the picture's scale (ColumnEdgesMs)");
    // The 4 pixels taken off half keep a full-scale peak clear of the row's edges.
    const double middle = WaveTop + WaveHeight / 2.0, half = WaveHeight / 2.0 - 4.0;
    Text(cr, 12, WaveTop + 18, "music", 11, DimText);
    if (!musicPath.empty()) {
        Text(cr, 12, WaveTop + 34, std::string(PathNamePart(musicPath)), 11, TextColour);
    }
    if (peaks.empty()) {
        FillRect(cr, f.s.plotLeft, std::floor(middle), f.s.plotWidth, 1, WaveColour);
        Text(cr, f.s.plotLeft + 8, WaveTop + 20, f.picture.wave.note, 12, TextColour);
        return;
    }
    // Where asserts are compiled out, the smaller count keeps the loop within both the peaks and
    // the plot.
    const int columns = std::min(f.s.plotWidth, static_cast<int>(peaks.size()));
    for (int c = 0; c < columns; ++c) {
        // y grows downwards, so a high value is subtracted. With middle 100 and half 40, a high of
        // 0.5 gives top 80 and a low of -0.25 gives bottom 110. Rounding outwards and the minimum
        // of 1 keep silence visible as a thin line.
        const double top = std::floor(middle - peaks[c].high * half);
        const double bottom = std::ceil(middle - peaks[c].low * half);
        FillRect(cr, f.s.plotLeft + c, top, 1, std::max(1.0, bottom - top), WaveColour);
        // The core lies evenly about the middle: an rms of 0.1 with half 40 gives 4 pixels each
        // way. Silence gets no core, only the line above.
        const double core = std::ceil(peaks[c].rms * half);
        if (core > 0)
            FillRect(cr, f.s.plotLeft + c, std::floor(middle - core), 1, 2 * core, WaveCoreColour);
    }
}

void DrawSyncLane(cairo_t* cr, const Plot& f)
{
    const int top = SyncLaneTop;
    FillRect(cr, 0, top, f.s.RuleWidth(), 1, SeparatorColour);
    Text(cr, 12, top + 17, "sync pulses", 12, SyncColour, true);
    Text(cr, 12, top + 32, TimelineSlotName({ValueBool, ParamsSyncFlag}) + ", every scene", 10,
         DimText);
    for (const TimelinePatternBand& band : f.t.patterns) {
        const int from = f.s.Column(band.fromMs), end = f.s.Column(band.toMs);
        // A band that begins and ends in the same column has no width to fill or to name.
        if (end <= from)
            continue;
        FillRect(cr, from, top + PatternBandTop, end - from, PatternBandBottom - PatternBandTop,
                 Mix(Background, SyncColour, 0.18));
        cairo_save(cr);
        cairo_rectangle(cr, from, top + PatternBandTop, end - from,
                        PatternBandBottom - PatternBandTop);
        cairo_clip(cr);
        for (int x : f.LabelColumns(from))
            Text(cr, x + 4, top + PatternBandBottom - 3, "pattern " + std::to_string(band.pattern),
                 10, Mix(SyncColour, White, 0.3));
        cairo_restore(cr);
    }
    // Drawn after the bands, so that the pulses lie on top of them. Pulses that fall in the same
    // column show as one tick.
    for (unsigned ms : f.t.syncs)
        FillRect(cr, f.s.Column(ms), top + SyncTickTop, 1, SyncTickBottom - SyncTickTop,
                 SyncColour);
}

void DrawLegend(cairo_t* cr, const Plot& f)
{
    const int y = f.LanesBottom() + 17;
    FillRect(cr, 0, f.LanesBottom(), f.s.RuleWidth(), 1, SeparatorColour);
    // x walks along the line: Text returns where its words end, and 18 more pixels separate one
    // entry from the next. A longer slot or command name thus pushes the later entries right and
    // does not overlap them.
    double x = 12;
    FillRect(cr, x, y - 8, 18, 8, LaneColours[1]);
    x = Text(cr, x + 24, y, "runs (" + TimelineSlotName({ValueBool, ParamsRunFlag}) + " as played)",
             11, TextColour) +
        18;
    Source(cr, Mix(LaneColours[1], White, 0.5));
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 18, y - 9);
    cairo_stroke(cr);
    x = Text(cr, x + 24, y,
             std::string("fades, dots: ") + CommandName(CommandSet) + " " + SlotTypeName(ValueDbl),
             11, TextColour) +
        18;
    FillRect(cr, x, y - 10, 2, 10, TrigColour);
    x = Text(cr, x + 8, y, CommandName(CommandTrig), 11, TextColour) + 18;
    FillRect(cr, x, y - 10, 1, 10, SyncColour);
    Text(cr, x + 7, y, "sync pulse (frames of " + std::to_string(TimelineFrameMs) + " ms)", 11,
         TextColour);
}

// The order is what layers the picture. The grid goes under the wave and the lanes, the veil goes
// over everything before the Goto, and the title and legend come last so that they are not dimmed.
void Draw(cairo_t* cr, const Plot& f, int width, int height)
{
    FillRect(cr, 0, 0, width, height, Background);
    FillRect(cr, 0, SectionTop, f.s.plotLeft - 8, f.LanesBottom() - SectionTop, PanelColour);
    DrawSections(cr, f);
    DrawGrid(cr, f);
    DrawWave(cr, f);
    DrawSyncLane(cr, f);
    for (size_t i = 0; i < f.t.lanes.size(); ++i)
        DrawSceneLane(cr, f.s, f.t.lanes[i], SceneLanesTop + static_cast<int>(i) * LaneHeight);
    if (f.t.startMs > 0) {
        // A Goto beyond the end of the timeline dims the plot up to that end and no further.
        const double to = f.s.X(std::min(f.t.startMs, f.t.endMs));
        // The veil is the background colour at 0.6, so what lies under it stays faintly readable.
        // The words after it are drawn on top and keep their full colour.
        FillRect(cr, f.s.plotLeft, SectionTop, to - f.s.plotLeft, f.LanesBottom() - SectionTop,
                 Background, 0.6);
        Text(cr, f.s.plotLeft + 6, RulerTop - 6,
             std::string("before ") + CommandName(CommandGoto) + ": not played", 11, TextColour);
    }
    DrawTitle(cr, f);
    DrawLegend(cr, f);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextHandle = std::unique_ptr<cairo_t, ContextDeleter>;

// Cairo hands over the PNG in pieces, one call after another, so each is added at the end of the
// vector that closure points to.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

TimelineScale TimelinePictureScale(const TimelineModel& timeline)
{
    return TimelinePictureScale(timeline.msPerBar, timeline.endMs);
}

std::vector<unsigned char> DrawTimelinePng(const TimelinePicture& picture)
{
    // The scale comes from the same function callers use to get the column edges for the wave,
    // which is what makes peaks and columns agree.
    const Plot plot{picture, picture.timeline, TimelinePictureScale(picture.timeline)};
    const int width = plot.s.PictureWidth();
    const int height = plot.LanesBottom() + FooterHeight;
    // On failure cairo returns an object in an error state, not null, so neither handle is tested
    // here and the status check below catches it. The surface is declared first, so the context is
    // destroyed before it.
    const SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    const ContextHandle cr(cairo_create(surface.get()));
    Draw(cr.get(), plot, width, height);

    std::vector<unsigned char> png;
    // Finishes any drawing still pending before the pixels are read.
    cairo_surface_flush(surface.get());
    // A context keeps its first error, so one check covers all the drawing. A failed write may
    // leave part of a PNG in the vector, and clearing it makes empty the one sign of failure.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
        png.clear();
    return png;
}
