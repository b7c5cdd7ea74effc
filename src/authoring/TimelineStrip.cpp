// The strip's rows, drawn into one ImGui window's draw list.
#include "authoring/TimelineStrip.h"

#include "authoring/ClockText.h"
#include "script/SceneDescription.h"
#include "scripttools/TimelineSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <imgui.h>

namespace {

// Colours as the timeline picture has them, packed for ImGui.
ImU32 Rgb(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

const ImU32 Background = Rgb(20, 22, 28, 235);
const ImU32 Grid = Rgb(42, 47, 58);
const ImU32 MajorGrid = Rgb(74, 82, 98);
const ImU32 Text = Rgb(200, 204, 212);
const ImU32 DimText = Rgb(120, 126, 138);
const ImU32 Sync = Rgb(255, 211, 77);
const ImU32 Trig = Rgb(240, 240, 240);
const ImU32 Playhead = Rgb(255, 80, 80);
const ImU32 Switch = Rgb(150, 200, 255);
const ImU32 Dragged = Rgb(120, 255, 160);
const ImU32 SectionColours[2] = {Rgb(35, 48, 74), Rgb(45, 36, 64)};
const ImU32 LaneColours[8] = {Rgb(138, 148, 166), Rgb(242, 158, 76),  Rgb(76, 201, 240),
                              Rgb(224, 87, 128),  Rgb(128, 237, 153), Rgb(179, 136, 235),
                              Rgb(244, 226, 133), Rgb(95, 211, 188)};

ImU32 Faint(ImU32 colour, int alpha)
{
    return (colour & ~IM_COL32_A_MASK) | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
}

// Screen heights in y: ruler, wave and sync hold the bottom edge of their rows, top holds the
// upper edge of the strip, and lanes is where the first lane starts.
struct Rows {
    float top, ruler, wave, sync, lanes, bottom;
};

// Bars a numbered grid line stands for, so that numbers stay 40 px apart.
int BarStep(const StripScale& s, double msPerBar)
{
    const float barPx = s.X(msPerBar) - s.X(0.0);
    int step = 1;
    // Doubles until the numbers have room: bars 3 pixels wide give a step of 16, or 48 pixels. The
    // cap ends the loop when a bar has next to no width.
    while (barPx * static_cast<float>(step) < 40.0f && step < 1 << 20)
        step *= 2;
    return step;
}

void DrawRuler(ImDrawList* d, const StripScale& s, const TimelineSource& source, const Rows& r)
{
    const std::vector<MusicSection>& sections = source.sections.list;
    for (size_t i = 0; i < sections.size(); ++i) {
        const float x0 = std::max(s.X(sections[i].fromMs), s.left);
        const float x1 = std::min(s.X(sections[i].toMs), s.right);
        // A section wholly outside the view ends up with its cut edges crossed or equal.
        if (x1 <= x0)
            continue;
        const float bottom = r.top + TimelineStrip::SectionHeight;
        d->AddRectFilled({x0, r.top}, {x1, bottom}, SectionColours[i % 2]);
        d->AddRectFilled({x0, r.top}, {x0 + 2.0f, bottom}, Rgb(110, 120, 150));
        // Clipped as it is laid out: a clip rectangle would cost a draw call.
        const ImVec4 clip{x0, r.top, x1, bottom};
        d->AddText(nullptr, 0.0f, {x0 + 4.0f, r.top + 1.0f}, Text, sections[i].name.c_str(),
                   nullptr, 0.0f, &clip);
    }
    const double msPerBar = source.timeline.msPerBar;
    const int step = BarStep(s, msPerBar);
    // The multiple of step at or before the left edge, so the same bars are numbered wherever the
    // view begins: with a step of 4 and the edge in bar 9, counting starts at 8.
    const long first = static_cast<long>(std::floor(s.fromMs / msPerBar / step)) * step;
    char number[24];
    for (long bar = std::max(0L, first); bar * msPerBar <= s.toMs; bar += step) {
        const float x = std::floor(s.X(bar * msPerBar)) + 0.5f;
        // Each fourth numbered line is the stronger one: with a step of 4 these are bars 0, 16, 32
        // and so on.
        d->AddLine({x, r.top + TimelineStrip::SectionHeight}, {x, r.bottom},
                   bar % (step * 4) == 0 ? MajorGrid : Grid);
        std::snprintf(number, sizeof number, "%ld", bar);
        d->AddText({x + 2.0f, r.top + TimelineStrip::SectionHeight}, Text, number);
    }
}

void DrawSyncs(ImDrawList* d, const StripScale& s, const TimelineModel& t, const Rows& r)
{
    // A binary search, so syncs must be sorted by time. It finds where the view begins without
    // walking the pulses before it, and the loop stops at the first pulse past the right edge.
    const auto first = std::lower_bound(t.syncs.begin(), t.syncs.end(),
                                        static_cast<unsigned>(std::max(0.0, s.fromMs)));
    float lastX = -1.0f;
    for (auto it = first; it != t.syncs.end() && *it <= s.toMs; ++it) {
        const float x = std::floor(s.X(*it));
        if (x == lastX) // pulses closer than a pixel show as one
            continue;
        lastX = x;
        d->AddLine({x + 0.5f, r.wave + 2.0f}, {x + 0.5f, r.sync - 1.0f}, Sync);
    }
}

// A segment cut to the plot's columns; false when none of it is inside.
bool ClipSegment(const StripScale& s, ImVec2& a, ImVec2& b)
{
    // Expects a to the left of b; a segment running backwards is refused like one outside the
    // plot.
    if (b.x < s.left || a.x > s.right || b.x < a.x)
        return false;
    // Gives the segment's point at x: from (0, 10) to (100, 30), a cut at 25 gives (25, 15). It
    // reads a and b as they stand, so the second cut works from the first one's result, which lies
    // on the same line. Without the test for equal x an upright segment would divide by zero.
    const auto at = [&](float x) {
        return b.x > a.x ? ImVec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)} : ImVec2{x, a.y};
    };
    if (a.x < s.left)
        a = at(s.left);
    if (b.x > s.right)
        b = at(s.right);
    return true;
}

float ClipX(const StripScale& s, float x) { return std::clamp(x, s.left, s.right); }

// Places lane.low 3 pixels above the lane's bottom and lane.high 3 pixels below its top. A value
// beyond them goes at most a tenth of that height further, and one that is not finite, or a lane
// whose range is empty, is drawn at the low line.
float RampY(const TimelineLane& lane, float top, double value)
{
    const double span = lane.high - lane.low;
    double share = std::isfinite(value) && span > 0 ? (value - lane.low) / span : 0.0;
    share = std::clamp(share, -0.1, 1.1);
    return top + TimelineStrip::LaneHeight - 3.0f -
           static_cast<float>(share) * (TimelineStrip::LaneHeight - 6.0f);
}

void DrawLane(ImDrawList* d, const StripScale& s, const TimelineLane& lane, float top)
{
    const ImU32 colour = LaneColours[lane.scene % 8];
    const float bottom = top + TimelineStrip::LaneHeight;
    char name[40];
    const char* scene = SceneName(lane.scene);
    std::snprintf(name, sizeof name, "%d %s", lane.scene, scene ? scene : "");
    d->AddText({6.0f, top + 1.0f}, colour, name);
    d->AddLine({0.0f, top}, {s.right, top}, Grid);
    // Everything is cut to the plot by hand, in one draw call with the rest,
    // and what would fall on pixels already drawn is left out: at the whole
    // piece's zoom a pixel holds a fifth of a second.
    float runX0 = 0.0f, runX1 = -1.0f; // runs that touch become one rectangle
    for (const TimelineSpan& run : lane.runs)
        if (run.toMs >= s.fromMs && run.fromMs <= s.toMs) {
            const float x0 = ClipX(s, s.X(run.fromMs));
            // At least a pixel wide before the cut, so that a very short run still shows when the
            // whole piece is in view.
            const float x1 = ClipX(s, std::max(s.X(run.toMs), s.X(run.fromMs) + 1.0f));
            // A run that starts within a pixel of the pending rectangle extends it: 100 to 140
            // followed by 140.5 to 150 becomes 100 to 150. This counts on the runs coming in order
            // of time.
            if (x0 <= runX1 + 1.0f) {
                runX1 = std::max(runX1, x1);
                continue;
            }
            // A gap was found, so the pending rectangle is finished. Before the first run runX1 is
            // below runX0, which stands for none pending.
            if (runX1 >= runX0)
                d->AddRectFilled({runX0, top + 2.0f}, {runX1, bottom - 1.0f}, Faint(colour, 70));
            runX0 = x0;
            runX1 = x1;
        }
    // The last rectangle is still pending here, since the loop draws one only on meeting the next
    // gap.
    if (runX1 >= runX0)
        d->AddRectFilled({runX0, top + 2.0f}, {runX1, bottom - 1.0f}, Faint(colour, 70));
    ImVec2 lastDot{-1.0f, -1.0f};
    for (const TimelineValue& v : lane.values) {
        if (v.heldToMs < s.fromMs || v.startMs > s.toMs)
            continue;
        const float y = RampY(lane, top, v.to);
        ImVec2 a{s.X(v.endMs), y}, b{s.X(v.heldToMs), y};
        // The order of the tests matters: ClipSegment shortens a and b, and the width is then
        // measured on what is left, so a held value under a pixel wide is dropped.
        if (v.heldToMs > v.endMs && ClipSegment(s, a, b) && b.x - a.x >= 1.0f)
            d->AddLine(a, b, Faint(colour, 130));
        a = {s.X(v.startMs), RampY(lane, top, v.from)};
        b = {s.X(v.endMs), y};
        if (v.fade) {
            if (ClipSegment(s, a, b))
                d->AddLine(a, b, colour, 2.0f);
        } else if (a.x >= s.left && a.x <= s.right &&
                   (std::fabs(a.x - lastDot.x) >= 1.0f || std::fabs(a.y - lastDot.y) >= 1.0f)) {
            // A dot is left out only when it is within a pixel of the last one both across and up,
            // so values set at the same time but at different heights all show.
            d->AddCircleFilled(a, 2.0f, colour, 8);
            lastDot = a;
        }
    }
    float lastTrig = -1.0f;
    for (const TimelineTrig& trig : lane.trigs)
        if (trig.ms >= s.fromMs && trig.ms <= s.toMs) {
            const float x = std::floor(s.X(trig.ms));
            // Trigs that fall on the same pixel are drawn once.
            if (x == lastTrig)
                continue;
            lastTrig = x;
            d->AddRectFilled({x, top + 3.0f}, {x + 2.0f, bottom - 3.0f}, Trig);
        }
}

// A tick under each event of a lane, and a flag on the sync row for each
// pattern switch: what a drag can take.
void DrawEventTicks(ImDrawList* d, const StripScale& s, const TimelineSource& source, const Rows& r)
{
    const std::vector<TimelineLane>& lanes = source.timeline.lanes;
    for (const SlotLine& line : source.lines) {
        if (line.ms < s.fromMs || line.ms > s.toMs)
            continue;
        const auto lane = std::find_if(lanes.begin(), lanes.end(), [&](const TimelineLane& l) {
            return l.scene == line.scene;
        });
        // A line whose scene has no lane on the strip gets no tick.
        if (lane == lanes.end())
            continue;
        // The 1 added gives the lane's lower edge: the first lane ends one LaneHeight below
        // r.lanes.
        const float bottom =
            r.lanes + TimelineStrip::LaneHeight * static_cast<float>(lane - lanes.begin() + 1);
        const float x = std::floor(s.X(line.ms));
        d->AddRectFilled({x, bottom - 4.0f}, {x + 1.0f, bottom - 1.0f},
                         LaneColours[line.scene % 8]);
    }
    for (const SwitchLine& line : source.switches)
        if (line.ms >= s.fromMs && line.ms <= s.toMs) {
            const float x = std::floor(s.X(line.ms));
            d->AddTriangleFilled({x, r.wave + 1.0f}, {x + 5.0f, r.wave + 1.0f}, {x, r.wave + 6.0f},
                                 Switch);
        }
}

} // namespace

// Reads the scale member, so Draw must have set it for this frame first. A mouse above the sync
// row gives an empty pick.
StripPick TimelineStrip::Pick(const TimelineSource& source, float top) const
{
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const float sync = top + RulerHeight + WaveHeight;
    const float lanes = sync + SyncHeight;
    if (mouse.y >= sync && mouse.y < lanes)
        return PickSwitch(scale, source, mouse.x);
    // The cast cuts toward zero, so a mouse just above the lanes would count as lane 0; the test
    // of mouse.y below rules that out.
    const int lane = static_cast<int>((mouse.y - lanes) / LaneHeight);
    if (mouse.y < lanes || lane >= static_cast<int>(source.timeline.lanes.size()))
        return {};
    return PickLaneEvent(scale, source, source.timeline.lanes[static_cast<size_t>(lane)].scene,
                         mouse.x);
}

// Where the dragged event would go, as a line across its row and a label.
void TimelineStrip::DrawDrag(ImDrawList* d, const TimelineSource& source, float top,
                             bool toFrame) const
{
    // The grab lasts over several frames while source is passed anew in each, so the index is
    // checked against the list it belongs to. An empty grab, with index -1, leaves here too.
    if (grabbed.index < 0 ||
        grabbed.index >= static_cast<int>(grabbed.grab == GrabSwitch ? source.switches.size()
                                                                     : source.lines.size()))
        return;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const StripEdit edit = DragEdit(scale, source, grabbed, grabFromX, mouse.x, toFrame);
    // Starts as the sync row, which is right for a switch; other grabs replace it with the row of
    // their scene's lane.
    float rowTop = top + RulerHeight + WaveHeight, rowBottom = rowTop + SyncHeight;
    unsigned at = edit.ms;
    if (grabbed.grab != GrabSwitch) {
        const SlotLine& line = source.lines[static_cast<size_t>(grabbed.index)];
        const std::vector<TimelineLane>& lanes = source.timeline.lanes;
        for (size_t i = 0; i < lanes.size(); ++i)
            if (lanes[i].scene == line.scene) {
                rowTop = top + LanesOffset() + LaneHeight * static_cast<float>(i);
                rowBottom = rowTop + LaneHeight;
            }
        // For a fade's end edit.ms is a length: a fade that starts at 2000 with a length of 1500
        // has its line at 3500, while the label shows the 1500.
        if (edit.kind == EditLength)
            at = line.ms + edit.ms;
    }
    const float x = std::floor(scale.X(at)) + 0.5f;
    d->AddLine({x, rowTop - 4.0f}, {x, rowBottom + 4.0f}, Dragged, 2.0f);
    const double msPerBeat = source.timeline.msPerBeat, msPerBar = source.timeline.msPerBar;
    const unsigned shown = edit.ms;
    // Bars and beats count from 0: with beats of 500 ms and bars of 2000, a time of 5250 reads bar
    // 2 beat 2.50. A timeline with no bar or beat length shows zeros instead of dividing by them.
    const long bar = msPerBar > 0.0 ? static_cast<long>(shown / msPerBar) : 0;
    const double beat = msPerBeat > 0.0 ? (shown - bar * msPerBar) / msPerBeat : 0.0;
    char label[96];
    std::snprintf(label, sizeof label, "line %d: %s %s (bar %ld beat %.2f)", edit.line,
                  edit.kind == EditLength ? "length" : "at", ClockText(shown).text, bar, beat);
    d->AddText({x + 4.0f, rowTop - 16.0f}, Dragged, label);
}

// The line an event comes from, and how the defines read it.
void TimelineStrip::DrawHover(const TimelineSource& source, StripPick pick) const
{
    // Points into source for the length of this call, so the texts are not copied. The pick must
    // not be empty, as its index is used directly.
    const EventOrigin* origin = nullptr;
    int line = 0;
    if (pick.grab == GrabSwitch) {
        const SwitchLine& sw = source.switches[static_cast<size_t>(pick.index)];
        origin = &sw.origin;
        line = sw.line;
    } else {
        const SlotLine& slot = source.lines[static_cast<size_t>(pick.index)];
        origin = &slot.origin;
        line = slot.line;
    }
    ImGui::BeginTooltip();
    ImGui::Text("line %d: %s", line, origin->text.c_str());
    if (!origin->expanded.empty())
        ImGui::TextColored({0.6f, 0.62f, 0.68f, 1.0f}, "read as: %s", origin->expanded.c_str());
    if (!origin->timeWritten)
        ImGui::TextColored({1.0f, 0.6f, 0.4f, 1.0f},
                           "its time comes from a define: change the define to move it");
    else if (pick.grab == GrabFadeEnd)
        ImGui::TextColored({0.6f, 0.62f, 0.68f, 1.0f}, "drag: its length (Shift: by frames)");
    else
        ImGui::TextColored({0.6f, 0.62f, 0.68f, 1.0f}, "drag: its time (Shift: by frames)");
    ImGui::EndTooltip();
}

// The wave is a picture painted when the view changes: a frame draws it as
// one rectangle instead of two for each column.
void TimelineStrip::DrawWave(ImDrawList* d, const TimelineSource& source, float top)
{
    const std::vector<WavePeak>& peaks = source.wave.peaks;
    if (peaks.empty()) {
        d->AddText({scale.left + 4.0f, top + 4.0f}, DimText, source.wave.note.c_str());
        return;
    }
    const bool painted = wave.Paint(peaks, scale, static_cast<int>(WaveHeight));
    // The size is tested first because a new image has to be filled whatever Paint returned. At
    // the same size only a new painting is uploaded, so a view that stands still costs no upload.
    if (PlatformOverlayImageWidth(waveImage.get()) != wave.Width() ||
        PlatformOverlayImageHeight(waveImage.get()) != wave.Height()) {
        waveImage = PlatformMakeOverlayImage(wave.Width(), wave.Height());
        PlatformWriteOverlayImage(waveImage.get(), wave.Pixels());
    } else if (painted) {
        PlatformWriteOverlayImage(waveImage.get(), wave.Pixels());
    }
    if (waveImage)
        d->AddImage(PlatformOverlayImageId(waveImage.get()), {scale.left, top},
                    {scale.left + static_cast<float>(wave.Width()), top + WaveHeight});
}

float TimelineStrip::Height(int lanes)
{
    return RulerHeight + WaveHeight + SyncHeight + LaneHeight * static_cast<float>(lanes) + 4.0f;
}

// The clamp lets the mouse wheel ask for one level past either end without a check of its own.
void TimelineStrip::SetZoom(int level) { zoom = std::clamp(level, 0, StripZoomLevels - 1); }

StripRequest TimelineStrip::Draw(const TimelineSource& source, const StripState& state,
                                 int windowWidth, int windowHeight)
{
    StripRequest request;
    const TimelineModel& timeline = source.timeline;
    const float height = Height(static_cast<int>(timeline.lanes.size()));
    const float top = static_cast<float>(windowHeight) - height;
    // Set before anything else, because Pick, DrawWave and DrawDrag read this member. A turn of
    // the wheel further down changes only zoom, so the new view appears in the next frame.
    scale = StripScaleAt(zoom, state.nowMs, timeline, PlotLeft(), PlotRight(windowWidth));
    const StripScale& s = scale;

    ImGui::SetNextWindowPos({0.0f, top});
    ImGui::SetNextWindowSize({static_cast<float>(windowWidth), height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin("timeline", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    // Begin has already taken the three styles for this window; popping them here keeps them from
    // the tooltip opened later.
    ImGui::PopStyleVar(3);
    ImDrawList* d = ImGui::GetWindowDrawList();
    Rows r;
    r.top = top;
    r.ruler = top + RulerHeight;
    r.wave = r.ruler + WaveHeight;
    r.sync = r.wave + SyncHeight;
    r.lanes = r.sync;
    r.bottom = top + height;
    // The window itself is made without a background, so this rectangle has to come before the
    // other drawing.
    d->AddRectFilled({0.0f, top}, {static_cast<float>(windowWidth), r.bottom}, Background);

    // The mouse: the ruler takes drags (the loop) and clicks, the rest clicks.
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetCursorScreenPos({s.left, r.top});
    // An invisible button stays active from the press to the release, so a drag that leaves the
    // ruler still ends here.
    ImGui::InvisibleButton("ruler", {s.right - s.left, RulerHeight});
    if (ImGui::IsItemActivated()) {
        dragging = true;
        dragFromX = io.MousePos.x;
    }
    // Worked out before the release clears dragging: in that last frame it still holds, and the
    // loop drawn below is the one being asked for.
    const bool rulerDrag = dragging && std::fabs(io.MousePos.x - dragFromX) > 3.0f;
    if (ImGui::IsItemDeactivated() && dragging) {
        dragging = false;
        if (rulerDrag) {
            request.setLoop = true;
            request.loop = StripDragLoop(s, dragFromX, io.MousePos.x, timeline);
        } else {
            request.jump = true;
            // Uses the place of the press, as the release may lie up to 3 pixels away.
            request.jumpMs = StripClickMs(s, dragFromX, timeline);
        }
    }
    // IsItemHovered speaks of the latest item, so the ruler's answer is kept before the plot's
    // button takes its place.
    const bool hovered = ImGui::IsItemHovered();
    ImGui::SetCursorScreenPos({s.left, r.ruler});
    ImGui::InvisibleButton("plot", {s.right - s.left, r.bottom - r.ruler});
    const bool plotHovered = ImGui::IsItemHovered();
    const StripPick under =
        plotHovered || ImGui::IsItemActivated() ? Pick(source, top) : StripPick{};
    // A press on an event may be a drag; anywhere else it jumps at once.
    if (ImGui::IsItemActivated()) {
        if (under.grab != GrabNone) {
            // Held until the release, so the drag keeps its event even when the mouse passes over
            // others.
            grabbed = under;
            grabFromX = io.MousePos.x;
        } else {
            request.jump = true;
            request.jumpMs = StripClickMs(s, io.MousePos.x, timeline);
        }
    }
    // Like rulerDrag, decided before the release empties grabbed. In that frame DrawDrag is still
    // called, but returns at once on the index of -1.
    const bool eventDrag =
        grabbed.grab != GrabNone && std::fabs(io.MousePos.x - grabFromX) > StripClickPixels;
    if (ImGui::IsItemDeactivated() && grabbed.grab != GrabNone) {
        if (eventDrag) {
            request.edit = true;
            // The same call with the same inputs as in DrawDrag, so the edit asked for is the one
            // the label would show at this mouse position.
            request.change = DragEdit(s, source, grabbed, grabFromX, io.MousePos.x, io.KeyShift);
        } else {
            request.jump = true;
            // A press on an event cannot jump at once, since it may become a drag; let go in
            // place, it jumps to the beat nearest the press.
            request.jumpMs = StripClickMs(s, grabFromX, timeline);
        }
        grabbed = StripPick{};
    }
    if ((hovered || ImGui::IsItemHovered()) && io.MouseWheel != 0.0f)
        SetZoom(zoom + (io.MouseWheel > 0.0f ? 1 : -1));

    // Later drawing covers earlier: the ruler, wave and lanes come first, then the loop's tint
    // over them, and the playhead last.
    DrawRuler(d, s, source, r);
    DrawWave(d, source, r.ruler);
    d->AddText({6.0f, r.top + 1.0f}, DimText, "sections");
    d->AddText({6.0f, r.top + TimelineStrip::SectionHeight}, DimText, "bars");
    d->AddText({6.0f, r.ruler + 10.0f}, DimText, "music");
    d->AddText({6.0f, r.wave}, DimText, "sync");
    DrawSyncs(d, s, timeline, r);
    for (size_t i = 0; i < timeline.lanes.size(); ++i)
        DrawLane(d, s, timeline.lanes[i], r.lanes + LaneHeight * static_cast<float>(i));
    DrawEventTicks(d, s, source, r);
    if (eventDrag)
        DrawDrag(d, source, top, io.KeyShift);
    else if (plotHovered && grabbed.grab == GrabNone && under.grab != GrabNone)
        DrawHover(source, under);

    // The loop, as set or as it is being dragged.
    StripLoop loop{state.loopStartMs, state.loopEndMs};
    if (rulerDrag)
        loop = StripDragLoop(s, dragFromX, io.MousePos.x, timeline);
    // A loop whose end is not after its start counts as none, so nothing is tinted.
    if (loop.endMs > loop.startMs) {
        const float x0 = std::max(s.X(loop.startMs), s.left);
        const float x1 = std::min(s.X(loop.endMs), s.right);
        // False when the loop lies wholly outside the page in view.
        if (x1 > x0) {
            // Green while the loop plays or is being dragged, grey when it is set but off; the bar
            // along the top edge stays green in both cases.
            d->AddRectFilled({x0, r.top}, {x1, r.bottom},
                             state.looping || rulerDrag ? Rgb(90, 200, 120, 50)
                                                        : Rgb(160, 160, 160, 30));
            d->AddRectFilled({x0, r.top}, {x1, r.top + 3.0f}, Rgb(90, 200, 120));
        }
    }
    const float x = std::floor(s.X(state.nowMs)) + 0.5f;
    if (x >= s.left && x <= s.right)
        d->AddLine({x, r.top}, {x, r.bottom}, Playhead, 2.0f);
    ImGui::End();
    return request;
}
