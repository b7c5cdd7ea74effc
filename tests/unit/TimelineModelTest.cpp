// The timeline model collected from small scripts, compared as text: each
// run, value, mark and band written out in ms. At 120 beats a minute a beat
// is 500 ms and a bar 2000 ms; the timeline plays in frames of 16 ms, so what
// a line does shows at the end of the frame that reaches its time.
#include "scripttools/TimelineModel.h"
#include "ScriptFixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " | ") + part;
    return text;
}

std::string Runs(const TimelineLane& lane)
{
    std::vector<std::string> parts;
    for (const TimelineSpan& run : lane.runs)
        parts.push_back(std::to_string(run.fromMs) + "-" + std::to_string(run.toMs));
    return Join(parts);
}

std::string Values(const TimelineLane& lane)
{
    std::vector<std::string> parts;
    for (const TimelineValue& v : lane.values)
        parts.push_back("dbl." + std::to_string(v.slot) + (v.fade ? " fade " : " set ") +
                        std::to_string(v.startMs) + "-" + std::to_string(v.endMs) + " " +
                        Number(v.from) + ">" + Number(v.to) + " held to " +
                        std::to_string(v.heldToMs));
    return Join(parts);
}

std::string Marks(const TimelineLane& lane)
{
    std::vector<std::string> parts;
    for (const TimelineMark& mark : lane.marks)
        parts.push_back(std::to_string(mark.ms) + " " + TimelineSlotName(mark.slot) + "=" +
                        std::to_string(mark.value));
    return Join(parts);
}

std::string Trigs(const TimelineLane& lane)
{
    std::vector<std::string> parts;
    for (const TimelineTrig& trig : lane.trigs)
        parts.push_back(std::to_string(trig.ms) + " " + TimelineSlotName(trig.slot));
    return Join(parts);
}

std::string Bands(const TimelineModel& model)
{
    std::vector<std::string> parts;
    for (const TimelinePatternBand& band : model.patterns)
        parts.push_back(std::to_string(band.fromMs) + "-" + std::to_string(band.toMs) +
                        " pattern " + std::to_string(band.pattern));
    return Join(parts);
}

std::string Scenes(const TimelineModel& model)
{
    std::string text;
    for (const TimelineLane& lane : model.lanes)
        text += (text.empty() ? "" : " ") + std::to_string(lane.scene);
    return text;
}

// The script (after "LoadMusic tone.wav 120 4") loaded and collected.
struct Collected {
    ScriptUnderTest s;
    TimelineModel model;
    bool loaded = false;

    explicit Collected(const std::string& text, bool tempoLine = true)
    {
        loaded = s.Load((tempoLine ? "LoadMusic tone.wav 120 4\n" : "") + text);
        if (loaded)
            model = CollectTimeline(*s.script);
    }
    const TimelineLane* Lane(int scene) const
    {
        for (const TimelineLane& lane : model.lanes)
            if (lane.scene == scene)
                return &lane;
        return nullptr;
    }
};

// Lanes: scene 1 (runs), scene 2 (a fade in 0..1 and a Trig), scene 3 (a
// fade that widens its lane to -1..3). Pattern 0 hits every beat from bar 8
// to a quarter beat past bar 10.
const char* const Fixture = "DefinePattern 0 x...x...x...x...\n"
                            "#2 Set scene.1.RUN\n"
                            "#6 Set scene.1.STOP\n"
                            "#9 Set scene.1.RUN\n"
                            "#3 Fade scene.2.dbl.0 from 0.25 to 1 time #2\n"
                            "#4.2 Trig scene.2.bool.3\n"
                            "#8 UsePattern 0\n"
                            "=20250 DisablePattern\n"
                            "=20000 Fade scene.3.dbl.4 from -1 to 3 time =6000\n"
                            "End #16\n";

TEST(TimelineModel, TempoStartAndEndAreTheScripts)
{
    struct Case {
        const char* script;
        bool tempoLine;
        double msPerBar, msPerBeat;
        unsigned startMs, endMs;
    };
    const Case cases[] = {
        {Fixture, true, 2000, 500, 0, 32000},
        {"Goto #4\n#0 Set scene.0.RUN\nEnd #16\n", true, 2000, 500, 8000, 32000},
        // Without a LoadMusic line: 125 beats a minute, four to the bar.
        {"#1 Set scene.0.RUN\nEnd #2\n", false, 1920, 480, 0, 3840},
    };
    for (const Case& c : cases) {
        const Collected got(c.script, c.tempoLine);
        ASSERT_TRUE(got.loaded) << c.script;
        EXPECT_EQ(got.model.msPerBar, c.msPerBar) << c.script;
        EXPECT_EQ(got.model.msPerBeat, c.msPerBeat) << c.script;
        EXPECT_EQ(got.model.startMs, c.startMs) << c.script;
        EXPECT_EQ(got.model.endMs, c.endMs) << c.script;
        EXPECT_FALSE(got.model.cut) << c.script;
    }
}

TEST(TimelineModel, ALaneForEachSceneALineNames)
{
    struct Case {
        const char* script;
        const char* scenes;
    };
    const Case cases[] = {
        {Fixture, "1 2 3"}, // the pattern lines name no scene
        {"#1 Set scene.7.RUN\n#1 Trig scene.2.bool.4\n#1 Fade scene.5.dbl.0 from 0 to 1 time #1\n"
         "End #4\n",
         "2 5 7"}, // in scene order
        // A line at or past the end still gives its scene a lane.
        {"#1 Set scene.5.RUN\n#4 Set scene.63.lng.0 1\nEnd #4\n", "5 63"},
        {"DefinePattern 0 x...\n#1 UsePattern 0\nEnd #4\n", ""},
    };
    for (const Case& c : cases) {
        const Collected got(c.script);
        ASSERT_TRUE(got.loaded) << c.script;
        EXPECT_EQ(Scenes(got.model), c.scenes) << c.script;
    }
}

TEST(TimelineModel, RunsFollowPlaybackNotTheLines)
{
    struct Case {
        const char* script;
        int scene;
        const char* runs;
    };
    const Case cases[] = {
        {Fixture, 1, "4000-12000 | 18000-32000"},
        {Fixture, 2, ""}, // never runs
        // A line at 0 acts in the first frame, which ends at 16.
        {"#0 Set scene.0.RUN\nEnd #4\n", 0, "16-8000"},
        // Lines before a Goto act in its first frame.
        {"Goto #4\n#0 Set scene.0.RUN\nEnd #16\n", 0, "8016-32000"},
        // A Trig on bool.0 runs the scene for one frame.
        {"#3 Trig scene.4.bool.0\nEnd #16\n", 4, "6000-6016"},
        // Two lines acting in one frame (2016 ms): the later one wins.
        {"=2010 Set scene.2.RUN\n=2005 Set scene.2.STOP\n#5 Set scene.2.RUN\nEnd #16\n", 2,
         "10000-32000"},
        // The last frame is cut at the end.
        {"=10 Set scene.0.RUN\nEnd =1000\n", 0, "16-1000"},
    };
    for (const Case& c : cases) {
        const Collected got(c.script);
        ASSERT_TRUE(got.loaded) << c.script;
        const TimelineLane* lane = got.Lane(c.scene);
        ASSERT_NE(lane, nullptr) << c.script;
        EXPECT_EQ(Runs(*lane), c.runs) << c.script;
    }
}

TEST(TimelineModel, DoublesAreFadesAndSetsHeldUntilTheSlotsNextValue)
{
    struct Case {
        const char* script;
        int scene;
        const char* values;
    };
    const Case cases[] = {
        {Fixture, 2, "dbl.0 fade 6000-10000 0.25>1 held to 32000"},
        {Fixture, 3, "dbl.4 fade 20000-26000 -1>3 held to 32000"},
        // By time; each slot held on its own.
        {"#3 Set scene.0.dbl.2 0.7\n#1 Set scene.0.dbl.2 0.5\n#2 Set scene.0.dbl.1 0.1\nEnd #4\n",
         0,
         "dbl.2 set 2000-2000 0.5>0.5 held to 6000 | dbl.1 set 4000-4000 0.1>0.1 held to 8000 | "
         "dbl.2 set 6000-6000 0.7>0.7 held to 8000"},
        // A fade holds from its end, until the first value that starts after it.
        {"#0 Fade scene.0.dbl.0 from 0 to 1 time #2\n#1 Set scene.0.dbl.0 0.3\n"
         "#3 Set scene.0.dbl.0 0.9\nEnd #4\n",
         0,
         "dbl.0 fade 0-4000 0>1 held to 6000 | dbl.0 set 2000-2000 0.3>0.3 held to 6000 | "
         "dbl.0 set 6000-6000 0.9>0.9 held to 8000"},
        // A fade that ends past the end holds nothing.
        {"#3 Fade scene.0.dbl.0 from 1 to 0.5 time #4\nEnd #4\n", 0,
         "dbl.0 fade 6000-14000 1>0.5 held to 14000"},
        // A fade of no duration sets its to value.
        {"#1 Fade scene.0.dbl.0 from 0.2 to 0.6 time =0\nEnd #4\n", 0,
         "dbl.0 set 2000-2000 0.6>0.6 held to 8000"},
        // Values at one time stay in the script's order.
        {"#1 Set scene.0.dbl.3 0.1\n#1 Set scene.0.dbl.1 0.2\nEnd #4\n", 0,
         "dbl.3 set 2000-2000 0.1>0.1 held to 8000 | dbl.1 set 2000-2000 0.2>0.2 held to 8000"},
        // At or past the end: no value (the lane is there, see above).
        {"#4 Set scene.0.dbl.0 0.5\n#1 Set scene.0.RUN\nEnd #4\n", 0, ""},
    };
    for (const Case& c : cases) {
        const Collected got(c.script);
        ASSERT_TRUE(got.loaded) << c.script;
        const TimelineLane* lane = got.Lane(c.scene);
        ASSERT_NE(lane, nullptr) << c.script;
        EXPECT_EQ(Values(*lane), c.values) << c.script;
    }
}

TEST(TimelineModel, ALanesRangeWidensToItsValues)
{
    struct Case {
        const char* script;
        int scene;
        double low, high;
    };
    const Case cases[] = {
        {Fixture, 2, 0, 1},
        {Fixture, 3, -1, 3},
        {"#1 Set scene.0.RUN\nEnd #4\n", 0, 0, 1},
        {"#1 Set scene.0.dbl.0 5\n#2 Set scene.0.dbl.1 -2\nEnd #4\n", 0, -2, 5},
        {"#1 Fade scene.0.dbl.0 from 0.5 to 2 time #1\nEnd #4\n", 0, 0, 2},
        // Lines past the end count too.
        {"#9 Set scene.0.dbl.0 4\nEnd #4\n", 0, 0, 4},
        // Values out of all proportion, or not numbers, would flatten the rest.
        {"#1 Set scene.0.dbl.0 1e12\n#1 Set scene.0.dbl.1 -1e10\n#1 Set scene.0.dbl.2 nan\n"
         "#1 Set scene.0.dbl.3 1.5\nEnd #4\n",
         0, 0, 1.5},
        // A lng value is no double.
        {"#1 Set scene.0.lng.0 7\nEnd #4\n", 0, 0, 1},
    };
    for (const Case& c : cases) {
        const Collected got(c.script);
        ASSERT_TRUE(got.loaded) << c.script;
        const TimelineLane* lane = got.Lane(c.scene);
        ASSERT_NE(lane, nullptr) << c.script;
        EXPECT_DOUBLE_EQ(lane->low, c.low) << c.script;
        EXPECT_DOUBLE_EQ(lane->high, c.high) << c.script;
    }
}

TEST(TimelineModel, OtherSetsAreMarksAndTrigsTicks)
{
    const Collected got("#1 Set scene.0.lng.2 5\n"
                        "#0.2 Set scene.0.bool.4 true\n"
                        "#2 Set scene.0.bool.4 false\n"
                        "#1 Set scene.0.RUN\n"
                        "#1 Set scene.0.dbl.0 0.5\n"
                        "#4 Set scene.0.lng.0 1\n"
                        "#3 Trig scene.0.bool.7\n"
                        "#1 Trig scene.0.bool.2\n"
                        "#3 Trig scene.0.bool.7\n"
                        "#5 Trig scene.0.bool.9\n"
                        "#6 Fade scene.0.dbl.6 from 0 to 1 time #1\n"
                        "#1 Fade scene.0.dbl.1 from 0 to 1 time #1\n"
                        "#1 Fade scene.0.dbl.1 from 1 to 0 time #1\n"
                        "End #4\n");
    ASSERT_TRUE(got.loaded);
    const TimelineLane* lane = got.Lane(0);
    ASSERT_NE(lane, nullptr);
    // In the script's order; bool.0 is the run, a dbl a value, 8000 the end.
    EXPECT_EQ(Marks(*lane), "2000 lng.2=5 | 1000 bool.4=1 | 4000 bool.4=0");
    EXPECT_EQ(Trigs(*lane), "6000 bool.7 | 2000 bool.2 | 6000 bool.7");
    // The names include the lines past the end, each once, sorted.
    EXPECT_EQ(lane->trigSlots, (std::vector<std::string>{"bool.2", "bool.7", "bool.9"}));
    EXPECT_EQ(lane->fadeSlots, (std::vector<std::string>{"dbl.1", "dbl.6"}));
}

TEST(TimelineModel, PatternBandsRunFromSwitchToSwitch)
{
    struct Case {
        const char* script;
        const char* bands;
    };
    const Case cases[] = {
        {Fixture, "16000-20250 pattern 0"},
        // Switches at one time: the later line wins.
        {"#1 UsePattern 1\n#1 UsePattern 0\nEnd #4\n", "2000-8000 pattern 0"},
        // By time, not by line.
        {"#3 UsePattern 1\n#1 UsePattern 0\nEnd #4\n", "2000-6000 pattern 0 | 6000-8000 pattern 1"},
        {"#1 UsePattern 0\n#2 DisablePattern\n#3 UsePattern 1\nEnd #4\n",
         "2000-4000 pattern 0 | 6000-8000 pattern 1"},
        {"#4 UsePattern 0\nEnd #4\n", ""}, // at the end
    };
    for (const Case& c : cases) {
        const Collected got(std::string("DefinePattern 0 x...\nDefinePattern 1 x.x.\n") + c.script);
        ASSERT_TRUE(got.loaded) << c.script;
        EXPECT_EQ(Bands(got.model), c.bands) << c.script;
    }
}

// What happens at ms shows in a frame up to one frame away (the pattern
// clock counts from the frame after the switch).
::testing::AssertionResult WithinAFrame(unsigned got, double ms)
{
    if (got + TimelineFrameMs >= ms && got <= ms + TimelineFrameMs)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " ms is not within a frame of " << ms << " ms";
}

TEST(TimelineModel, SyncPulsesAreTheFramesThatPulse)
{
    const Collected fixture(Fixture);
    ASSERT_TRUE(fixture.loaded);
    // A hit on every beat from 16000 ms; the pattern stops at 20250 ms.
    const std::vector<unsigned>& syncs = fixture.model.syncs;
    ASSERT_EQ(syncs.size(), 9u);
    for (size_t k = 0; k < syncs.size(); ++k) {
        EXPECT_TRUE(WithinAFrame(syncs[k], 16000 + 500.0 * k)) << "hit " << k;
        EXPECT_EQ(syncs[k] % TimelineFrameMs, 0u) << "hit " << k << " is a frame's end";
    }

    const Collected none("#1 Set scene.0.RUN\nEnd #4\n");
    ASSERT_TRUE(none.loaded);
    EXPECT_TRUE(none.model.syncs.empty());

    // A pattern still going at the end pulses up to the end, no further.
    const Collected toTheEnd("DefinePattern 0 x\n#0 UsePattern 0\nEnd =1000\n");
    ASSERT_TRUE(toTheEnd.loaded);
    ASSERT_FALSE(toTheEnd.model.syncs.empty());
    EXPECT_EQ(toTheEnd.model.syncs.back(), 1000u);
}

TEST(TimelineModel, AnEndHoursAwayKeepsTheFirstHour)
{
    const Collected got("#1 Set scene.0.RUN\nEnd =4000000000\n", false);
    ASSERT_TRUE(got.loaded);
    EXPECT_EQ(got.model.endMs, TimelineMaxMs);
    EXPECT_TRUE(got.model.cut);
    ASSERT_EQ(got.model.lanes.size(), 1u);
    EXPECT_EQ(Runs(got.model.lanes[0]), "1920-3600000");
}

} // namespace
