// The authoring mode's live timeline as data: where the strip's clicks and
// drags land, the music's steps gathered into a view's columns, the lines
// that write each slot, and the slot panel against --trace.
#include "TestFile.h"
#include "authoring/SlotPanelModel.h"
#include "authoring/StripDrag.h"
#include "authoring/StripScale.h"
#include "authoring/StripWave.h"
#include "script/Script.h"
#include "scripttools/DryReading.h"
#include "scripttools/ScriptTools.h"
#include "scripttools/TimelineSource.h"
#include "unit/StreamText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace live_timeline_test {

// 125 BPM, 4 beats: 480 ms a beat, 1920 a bar; 40 bars.
TimelineModel Piece()
{
    TimelineModel t;
    t.msPerBar = 1920.0;
    t.msPerBeat = 480.0;
    t.endMs = 40 * 1920;
    return t;
}

TEST(StripScale, AClickAtABarsPlaceLandsOnThatBar)
{
    const TimelineModel t = Piece();
    struct Case {
        int zoom;
        unsigned nowMs;
        int bar;
    };
    // The whole piece, and pages of a few bars with the playhead inside.
    const Case cases[] = {{0, 0, 0},     {0, 30000, 17}, {0, 0, 40},
                          {1, 5000, 31}, {2, 40000, 26}, {3, 40000, 23},
                          {4, 9000, 5},  {5, 75000, 39}, {5, 77000, 40}};
    for (const Case& c : cases) {
        const StripScale s = StripScaleAt(c.zoom, c.nowMs, t, 120.0f, 792.0f);
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " bar " + std::to_string(c.bar));
        // The playhead is in view, and the view is the zoom's width.
        EXPECT_LE(s.fromMs, c.nowMs);
        EXPECT_GE(s.toMs, c.nowMs);
        if (c.zoom > 0) {
            EXPECT_DOUBLE_EQ(s.toMs - s.fromMs, StripZoomBars[c.zoom] * 1920.0);
        }
        const float x = s.X(c.bar * 1920.0);
        EXPECT_EQ(StripClickMs(s, x, t), c.bar * 1920u);
        // Within a pixel either side, it still lands on the bar.
        EXPECT_EQ(StripClickMs(s, x - 0.9f, t), c.bar * 1920u);
        EXPECT_EQ(StripClickMs(s, x + 0.9f, t), c.bar * 1920u);
    }
}

TEST(StripScale, ClicksSnapToBeatsAndStayWithinTheTimeline)
{
    const TimelineModel t = Piece();
    const StripScale s = StripScaleAt(5, 3000, t, 0.0f, 3840.0f); // 1 px a ms over bars 0-1
    EXPECT_EQ(s.fromMs, 0.0);
    EXPECT_EQ(StripClickMs(s, 700.0f, t), 480u); // nearer beat 1 than beat 2
    EXPECT_EQ(StripClickMs(s, 730.0f, t), 960u);
    EXPECT_EQ(StripClickMs(s, -50.0f, t), 0u);
    const StripScale whole = StripScaleAt(0, 0, t, 0.0f, 100.0f);
    EXPECT_EQ(StripClickMs(whole, 500.0f, t), t.endMs);
}

TEST(StripScale, ADragOnTheRulerSetsTheLoopEitherWay)
{
    const TimelineModel t = Piece();
    const StripScale s = StripScaleAt(3, 20000, t, 100.0f, 868.0f); // bars 8-15, 48 px a beat
    ASSERT_EQ(s.fromMs, 8 * 1920.0);
    const float bar9 = s.X(9 * 1920.0), bar12 = s.X(12 * 1920.0);
    const StripLoop forward = StripDragLoop(s, bar9 + 5.0f, bar12 - 7.0f, t);
    EXPECT_EQ(forward.startMs, 9 * 1920u);
    EXPECT_EQ(forward.endMs, 12 * 1920u);
    const StripLoop backward = StripDragLoop(s, bar12, bar9, t);
    EXPECT_EQ(backward.startMs, forward.startMs);
    EXPECT_EQ(backward.endMs, forward.endMs);
    // A drag shorter than half a beat still makes a loop of one beat.
    const StripLoop narrow = StripDragLoop(s, bar9, bar9 + 10.0f, t);
    EXPECT_EQ(narrow.startMs, 9 * 1920u);
    EXPECT_EQ(narrow.endMs, 9 * 1920u + 480u);
}

// A press takes the event nearest it (a fade's start or its end), and a drag
// moves it by as much as the pointer moved, snapped to a beat or a frame.
TEST(StripDrag, APressTakesTheNearestEventAndADragMovesItBySnappedSteps)
{
    TimelineSource source;
    source.timeline.msPerBeat = 480.0;
    source.timeline.msPerBar = 1920.0;
    source.lines = {{3, {ValueDbl, 0}, EventFade, 2000, 7, 6000, {}},
                    {1, {ValueBool, 0}, EventSet, 2000, 4, 2000, {}},
                    {3, {ValueDbl, 1}, EventSet, 2040, 9, 2040, {}}};
    source.switches = {{960, 0, 12, {}}, {7560, 1, 14, {}}}; // the second at #3.3.75
    StripScale scale;                                        // 20 ms a pixel
    scale.fromMs = 0.0;
    scale.toMs = 16000.0;
    scale.left = 100.0f;
    scale.right = 900.0f;
    struct Case {
        int scene; // -1: the sync row
        double pressMs, releaseMs;
        bool toFrame;
        StripGrab grab;
        int line;
        StripEditKind kind;
        unsigned ms;
    } const cases[] = {
        // The move is snapped to whole beats (or frames), not the time: an
        // event off the grid keeps its offset from it, as in a sequencer.
        {3, 2000, 2000 + 1920, false, GrabEvent, 7, EditMove, 3920}, // a bar on
        {3, 2030, 2000 + 1900, false, GrabEvent, 9, EditMove, 3960}, // the nearer of two, 4 beats
        {3, 2000, 2190, false, GrabEvent, 7, EditMove, 2000},        // under half a beat: none
        {3, 2000, 2100, true, GrabEvent, 7, EditMove, 2100},         // six frames
        {3, 2000, -5000, false, GrabEvent, 7, EditMove, 0},          // never before 0
        {3, 6020, 7000, false, GrabFadeEnd, 7, EditLength, 4960},    // its end two beats on
        {3, 6000, 1000, false, GrabFadeEnd, 7, EditLength, 480},     // at least a beat long
        {1, 2000, 2500, false, GrabEvent, 4, EditMove, 2480},
        {-1, 960, 1920, false, GrabSwitch, 12, EditMove, 1920},
        {-1, 7560, 8040, false, GrabSwitch, 14, EditMove, 8040}, // #3.3.75 a beat on: #3.4.75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " from " + std::to_string(c.pressMs));
        const float from = scale.X(c.pressMs);
        const StripPick pick = c.scene < 0 ? PickSwitch(scale, source, from)
                                           : PickLaneEvent(scale, source, c.scene, from);
        ASSERT_EQ(pick.grab, c.grab);
        const StripEdit edit = DragEdit(scale, source, pick, from, scale.X(c.releaseMs), c.toFrame);
        EXPECT_EQ(edit.line, c.line);
        EXPECT_EQ(edit.kind, c.kind);
        EXPECT_EQ(edit.ms, c.ms);
    }
    // Nothing within reach: a click, not a drag.
    EXPECT_EQ(PickLaneEvent(scale, source, 3, scale.X(2300.0)).grab, GrabNone);
    EXPECT_EQ(PickLaneEvent(scale, source, 2, scale.X(2000.0)).grab, GrabNone);
}

TEST(GatherPeaks, TakesTheExtremesOfTheStepsAViewColumnCovers)
{
    const std::vector<WavePeak> steps = {
        {-0.1f, 0.1f, 0.05f}, {-0.5f, 0.2f, 0.3f}, {-0.2f, 0.9f, 0.4f}, {0.0f, 0.0f, 0.0f}};
    struct Case {
        double from, to;
        float low, high, rms;
    };
    const Case cases[] = {
        {0.0, 10.0, -0.1f, 0.1f, 0.05f}, // one step
        {0.0, 30.0, -0.5f, 0.9f, 0.4f},  // three
        {12.0, 13.0, -0.5f, 0.2f, 0.3f}, // narrower than a step: the step it lies in
        {25.0, 35.0, -0.2f, 0.9f, 0.4f}, // across a step's edge
        {40.0, 90.0, 0.0f, 0.0f, 0.0f},  // past the music: silence
        {20.0, 20.0, 0.0f, 0.0f, 0.0f},  // nothing
    };
    for (const Case& c : cases) {
        const WavePeak p = GatherPeaks(steps, c.from, c.to);
        EXPECT_EQ(p.low, c.low) << c.from << "-" << c.to;
        EXPECT_EQ(p.high, c.high) << c.from << "-" << c.to;
        EXPECT_EQ(p.rms, c.rms) << c.from << "-" << c.to;
    }
}

// The wave's picture: each column shows the music under it, and a new view
// (a page turn, another zoom) or new music paints it again, never an old one.
TEST(StripWave, PaintsTheMusicUnderEachColumnAndRepaintsForANewView)
{
    // Ten seconds of silence with a burst from 4000 to 4100 ms.
    std::vector<WavePeak> peaks(1000);
    for (int i = 400; i < 410; ++i)
        peaks[i] = {-0.5f, 0.5f, 0.25f};
    struct Case {
        double fromMs, toMs;
        int loud, quiet; // columns of the 100
    };
    const Case cases[] = {
        {0.0, 10000.0, 40, 41}, {4000.0, 5000.0, 9, 10}, {3500.0, 4500.0, 50, 49}};
    StripWave wave;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromMs) + " to " + std::to_string(c.toMs));
        StripScale view;
        view.fromMs = c.fromMs;
        view.toMs = c.toMs;
        view.left = 120.0f;
        view.right = 220.0f;
        EXPECT_TRUE(wave.Paint(peaks, view, 34));
        EXPECT_FALSE(wave.Paint(peaks, view, 34)); // the same view: nothing to do
        ASSERT_EQ(wave.Width(), 100);
        ASSERT_EQ(wave.Height(), 34);
        const auto at = [&](int column, int row) { return wave.Pixels()[row * 100 + column]; };
        // Loud: the envelope from row 9 to 25 around the middle (17), its
        // core from 13 to 21; silence: the middle row alone.
        EXPECT_EQ(at(c.loud, 8), 0u);
        EXPECT_EQ(at(c.loud, 9), StripWave::Outer);
        EXPECT_EQ(at(c.loud, 13), StripWave::Core);
        EXPECT_EQ(at(c.loud, 21), StripWave::Core);
        EXPECT_EQ(at(c.loud, 25), StripWave::Outer);
        EXPECT_EQ(at(c.loud, 26), 0u);
        EXPECT_EQ(at(c.quiet, 16), 0u);
        EXPECT_EQ(at(c.quiet, 17), StripWave::Core);
        EXPECT_EQ(at(c.quiet, 18), 0u);
    }
    // Music changed where it lies: only Forget tells.
    StripScale whole;
    whole.toMs = 10000.0;
    whole.left = 120.0f;
    whole.right = 220.0f;
    ASSERT_TRUE(wave.Paint(peaks, whole, 34));
    peaks[400] = {};
    for (int i = 401; i < 410; ++i)
        peaks[i] = {};
    wave.Forget();
    EXPECT_TRUE(wave.Paint(peaks, whole, 34));
    EXPECT_EQ(wave.Pixels()[9 * 100 + 40], 0u);
}

TEST(SlotLines, NameTheLineOfEverySetFadeAndTrig)
{
    const std::string path = WriteTestFile(
        "slotlines.txt", "// the road\n=0 Set scene.1.RUN\nDefine B=scene.1.dbl.0\n\n"
                         "=1000 Fade B from 0 to 1 time =500\n=2000 =3000 Trig scene.2.bool.10\n"
                         "DefinePattern 0 x...\n=0 UsePattern 0\n=4000 Set scene.3.lng.1 4\n");
    TimelineSource source;
    std::string problems;
    ASSERT_TRUE(ReadScriptDry(path.c_str(), ProjectFolder(), problems, &source)) << problems;
    struct Expected {
        int scene;
        ValueType type;
        int index, kind;
        unsigned ms;
        int line;
    };
    const Expected expected[] = {{1, ValueBool, 0, EventSet, 0, 2},
                                 {1, ValueDbl, 0, EventFade, 1000, 5},
                                 {2, ValueBool, 10, EventTrig, 3000, 6},
                                 {3, ValueLng, 1, EventSet, 4000, 9}};
    ASSERT_EQ(source.lines.size(), std::size(expected));
    for (size_t i = 0; i < source.lines.size(); ++i) {
        const SlotLine& got = source.lines[i];
        EXPECT_EQ(got.scene, expected[i].scene) << i;
        EXPECT_EQ(got.slot.type, expected[i].type) << i;
        EXPECT_EQ(got.slot.index, expected[i].index) << i;
        EXPECT_EQ(got.kind, expected[i].kind) << i;
        EXPECT_EQ(got.ms, expected[i].ms) << i;
        EXPECT_EQ(got.line, expected[i].line) << i;
    }
    // The same reading gives the strip its lanes.
    ASSERT_EQ(source.timeline.lanes.size(), 3u);
    EXPECT_EQ(source.timeline.lanes[0].scene, 1);
}

// The numbers of one scene's block in a --trace line: dbl, then lng, then bool.
std::vector<double> TracedBlock(const std::string& line, int scene)
{
    std::vector<double> numbers;
    const std::string key = "\"" + std::to_string(scene) + "\":{";
    size_t at = line.find(key, line.find("\"blocks\""));
    if (at == std::string::npos)
        return numbers;
    const size_t end = line.find('}', at);
    for (const char* type : {"\"dbl\":[", "\"lng\":[", "\"bool\":["}) {
        size_t p = line.find(type, at);
        if (p == std::string::npos || p > end)
            return {};
        p += std::string(type).size();
        while (line[p] != ']') {
            char* next = nullptr;
            numbers.push_back(std::strtod(line.c_str() + p, &next));
            p = static_cast<size_t>(next - line.c_str());
            if (line[p] == ',')
                ++p;
        }
    }
    return numbers;
}

double TracedSlot(const std::vector<double>& block, const SceneSlot& slot)
{
    const int offset = slot.type == ValueDbl   ? 0
                       : slot.type == ValueLng ? ParamsDblSlots
                                               : ParamsDblSlots + ParamsLngSlots;
    return block[offset + slot.index];
}

TEST(SlotPanelModel, ShowsWhatTraceShowsFrameByFrameAndMarksEachChange)
{
    const std::string text =
        "=0 Set scene.3.RUN\n=0 Set scene.3.lng.0 83\n=100 Fade scene.3.dbl.2 from 0 to 2 "
        "time =300\n=250 Set scene.3.lng.1 4\n=0 Set scene.5.RUN\n=200 Set scene.5.lng.0 2\n"
        "=300 Trig scene.5.bool.1\n=0 Set scene.2.RUN\n=400 Set scene.2.STOP\n"
        "DefinePattern 0 x.\n=0 UsePattern 0\nEnd =600\n";
    const std::string path = WriteTestFile("slotpanel.txt", text);
    TraceRequest request;
    request.scriptPath = path;
    request.dt = {16, 33, 7, 40};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(RunTrace(request, out, err), 0) << ReadAll(err);
    const std::string trace = ReadAll(out);
    std::fclose(out);
    std::fclose(err);

    Script script;
    ASSERT_TRUE(script.LoadText(text, nullptr));
    script.Start();
    SlotPanelModel panel;
    std::vector<std::vector<double>> previous(SceneCount);
    size_t from = 0;
    int frames = 0, marks = 0;
    for (size_t dtIndex = 0; from < trace.size(); ++frames) {
        const size_t end = trace.find('\n', from);
        const std::string line = trace.substr(from, end - from);
        from = end + 1;
        script.Advance(request.dt[dtIndex]);
        dtIndex = std::min(dtIndex + 1, request.dt.size() - 1);
        panel.Update(script);
        for (int scene = 0; scene < SceneCount; ++scene) {
            const std::vector<double> block = TracedBlock(line, scene);
            ASSERT_EQ(block.size(), 27u) << line;
            const SceneReading& reading = panel.Scene(scene);
            EXPECT_EQ(reading.running, block[ParamsDblSlots + ParamsLngSlots] != 0) << line;
            const EntryList<SceneSlot> slots = DescribeScene(scene).slots;
            for (int i = 0; i < slots.count; ++i) {
                const double traced = TracedSlot(block, slots[i]);
                // The trace prints each double so that it reads back the same.
                EXPECT_EQ(reading.slots[i].value, traced)
                    << "scene " << scene << " " << slots[i].name << " in " << line;
                const bool changed =
                    !previous[scene].empty() && TracedSlot(previous[scene], slots[i]) != traced;
                EXPECT_EQ(reading.slots[i].changed, changed)
                    << "scene " << scene << " " << slots[i].name << " in " << line;
                marks += reading.slots[i].changed;
            }
            previous[scene] = block;
        }
    }
    EXPECT_GT(frames, 10);
    EXPECT_GE(marks, 8); // lng.0s, the fade's frames, the caption, the trig both ways, pulses
}

TEST(SlotPanelModel, ASecondClickOnASlotPutsItsLinesAway)
{
    SlotPanelModel panel;
    EXPECT_EQ(panel.PickedScene(), -1);
    panel.Pick(3, 2);
    EXPECT_EQ(panel.PickedScene(), 3);
    EXPECT_EQ(panel.PickedSlot(), 2);
    panel.Pick(3, 4);
    EXPECT_EQ(panel.PickedSlot(), 4);
    panel.Pick(3, 4);
    EXPECT_EQ(panel.PickedScene(), -1);
}

} // namespace live_timeline_test
