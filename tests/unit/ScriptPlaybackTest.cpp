// Playback: sets, triggers, fades, Goto, the end, the caption.
#include "ScriptFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The first four lines are checked as stored records, before anything is played; the last two only
// through the blocks they write. At the default tempo a beat is 480 ms and a bar 1920 ms, which
// gives the times below.
TEST(Events, WorkedExampleStoresWhatTheLinesSay)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=1000 Set scene.1.RUN\n"
                       "#2 Fade scene.1.dbl.0 from 0 to 1 time #1\n"
                       "#3.2 Trig scene.1.bool.2\n"
                       "=8000 Set scene.1.STOP\n"
                       "=0 Set scene.1.lng.4 -7\n"
                       "=0 Set scene.3.bool.0 TRUE"));
    // Records keep the order of the lines, not of their times: index 0 starts at 1000 ms although
    // the fifth line starts at 0.
    ASSERT_EQ(s->EventCount(), 6);
    const ScriptEvent& set = s->Event(0);
    EXPECT_EQ(set.scene, 1);
    EXPECT_EQ(set.start, 1000u);
    EXPECT_EQ(set.kind, EventSet);
    EXPECT_EQ(set.valueType, ValueBool);
    EXPECT_EQ(set.boolValue, 1);
    const ScriptEvent& fade = s->Event(1);
    // #2 is 2 * 1920 = 3840 ms, and the duration #1 adds one more bar, so the fade ends at 5760.
    EXPECT_EQ(fade.start, 3840u);
    EXPECT_EQ(fade.end, 5760u);
    EXPECT_EQ(fade.kind, EventFade);
    EXPECT_EQ(fade.fadeFrom, 0.0);
    // For a fade this field holds the change per millisecond, not the target: (1 - 0) / 1920.
    EXPECT_EQ(fade.dblValue, 1.0 / 1920.0);
    // Bar 3, beat 2: 3 * 1920 + 2 * 480 = 6720.
    EXPECT_EQ(s->Event(2).start, 6720u);
    EXPECT_EQ(s->Event(2).kind, EventTrig);
    EXPECT_EQ(s->Event(2).slot, 2);
    EXPECT_EQ(s->Event(3).boolValue, 0);

    s->Start();
    s->Advance(1);
    EXPECT_EQ(s.Block(1).lng[4], -7);
    EXPECT_EQ(s.Block(3).flag[0], 0); // only the exact text "true" sets a flag
}

TEST(Events, SlotValuesAndOddSpellings)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=0 Set scene.0.dbl.x 4.5\n" // index text x reads as 0
                       "=0 Set scene.0.lng.1 12abc\n"
                       "=0 Set scene.0.dbl.2 abc\n"
                       "=0 Set scene.0.RUNNING true\n"                 // value text trueNING
                       "=0 Fade scene.0.dbl.12 from 0 to 1 time =10\n" // slot 12 fades dbl.0
                       "=0 Trig scene.2.dbl.3\n"));
    s->Start();
    s->Advance(5);
    // After 5 of its 10 ms the fade stands at 0 + 5 * 0.1; the 4.5 leaves no trace because a
    // fade's first frame begins at its from value.
    EXPECT_EQ(s.Block(0).dbl[0], 0.5); // the fade (a later line) overrides the set
    // A number is read as far as its digits go, and text with no number at all gives 0, as the
    // next check shows.
    EXPECT_EQ(s.Block(0).lng[1], 12);
    EXPECT_EQ(s.Block(0).dbl[2], 0.0);
    EXPECT_EQ(s.Block(0).flag[0], 0);
    // Trig writes the flag of the given index even when the slot is spelled dbl.
    EXPECT_EQ(s.Block(2).flag[3], 1);
}

TEST(Events, LaterLineWinsForTheSameSlotAndTime)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=500 =1000 Set scene.0.lng.0 1\n=1000 Set scene.0.lng.0 2"));
    // Of several time prefixes the last one counts, so the =500 has no effect.
    EXPECT_EQ(s->Event(0).start, 1000u);
    s->Start();
    s->Advance(999);
    EXPECT_EQ(s.Block(0).lng[0], 0);
    // The clock now stands at exactly 1000: a start time is inclusive. Both sets fall due in this
    // frame and run in line order, leaving 2.
    s->Advance(1);
    EXPECT_EQ(s.Block(0).lng[0], 2);
}

TEST(Events, TrigPulsesForExactlyOneFrame)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=1000 Trig scene.1.bool.2\nTrig scene.1.bool.3"));
    s->Start();
    s->Advance(990);
    EXPECT_EQ(s.Block(1).flag[2], 0);
    s->Advance(20);
    EXPECT_EQ(s.Block(1).flag[2], 1);
    // The release comes with the next frame, however long the pulse frame or this one lasts.
    s->Advance(5000);
    EXPECT_EQ(s.Block(1).flag[2], 0);
    EXPECT_EQ(s.Block(1).flag[3], 0); // no time prefix: never
}

TEST(Fades, RiseOverFramesAndReachTheTargetAtTheEnd)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=100 Fade scene.0.dbl.0 from 0 to 1 time =1000\n"
                       "=0 Fade scene.0.dbl.1 to 1 from 0 time =100")); // fades from 1 to 0
    s->Start();
    double previous = -1.0;
    // 80 frames of 16 ms reach 1280 ms, well past the fade's end at 1100. The last step is cut at
    // the end time: the frame at 1104 adds only the 12 ms left after 1088.
    for (int frame = 0; frame < 80; ++frame) {
        s->Advance(16);
        const double value = s.Block(0).dbl[0];
        if (s->Now() < 100)
            EXPECT_EQ(value, 0.0);
        else if (s->Now() < 1100)
            EXPECT_GT(value, previous);
        else
            EXPECT_NEAR(value, 1.0, 1e-12);
        previous = value;
    }
    // The order of the two numbers sets the direction, not the words from and to before them.
    EXPECT_NEAR(s.Block(0).dbl[1], 0.0, 1e-12);
}

TEST(Fades, FirstFrameStartsExactlyAtFromEvenOverAnEarlierValue)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=0 Set scene.0.dbl.0 5\n=100 Fade scene.0.dbl.0 from 2 to 3 time =100"));
    s->Start();
    s->Advance(50);
    EXPECT_EQ(s.Block(0).dbl[0], 5.0);
    s->Advance(60); // now 110: from 2, plus 10 ms
    EXPECT_DOUBLE_EQ(s.Block(0).dbl[0], 2.1);
}

TEST(Fades, AFadeBetweenTwoFramesMovesByTheWholeDifference)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=0 Set scene.0.dbl.0 10\n=100 Fade scene.0.dbl.0 from 0 to 4 time =50"));
    s->Start();
    s->Advance(50);
    // This frame spans 50 to 550 ms and so contains the whole fade from 100 to 150. It adds 4 - 0
    // to the 10 already there.
    s->Advance(500);
    EXPECT_DOUBLE_EQ(s.Block(0).dbl[0], 14.0); // from its current value, not from 0
}

TEST(Fades, ASetInTheMiddleShiftsTheRest)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=0 Fade scene.0.dbl.0 from 0 to 1 time =100\n"
                       "=50 Set scene.0.dbl.0 10"));
    s->Start();
    s->Advance(40);
    s->Advance(20); // now 60: fade adds 20 ms, then the set writes 10
    EXPECT_DOUBLE_EQ(s.Block(0).dbl[0], 10.0);
    // The clock goes from 60 to 160, but the fade ends at 100: 40 ms at 0.01 per ms add 0.4 to the
    // 10 that the set wrote.
    s->Advance(100);
    EXPECT_DOUBLE_EQ(s.Block(0).dbl[0], 10.4);
}

TEST(Fades, ZeroDurationSetsTheTargetAtItsTime)
{
    // A duration without = or # is no time at all and counts as zero, so the plain 100 behaves
    // like =0.
    for (const char* duration : {"=0", "#0", "100"}) {
        ScriptUnderTest s;
        ASSERT_TRUE(s.Load(std::string("=200 Fade scene.0.dbl.0 from 3 to 7 time ") + duration));
        s->Start();
        s->Advance(100);
        EXPECT_EQ(s.Block(0).dbl[0], 0.0) << duration;
        s->Advance(100);
        EXPECT_EQ(s.Block(0).dbl[0], 7.0) << duration;
    }
}

TEST(Goto, FirstFrameCatchesUpWithEverythingBeforeTheStart)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("Goto =60000\n"
                       "=1000 Set scene.0.lng.0 1\n"
                       "=2000 Set scene.0.lng.0 2\n"
                       "=3000 Trig scene.0.bool.4\n"
                       "=10 Fade scene.0.dbl.0 from 0 to 1 time =100\n"
                       "=59000 Fade scene.0.dbl.1 from 0 to 1 time =2000\n"
                       "DefinePattern 1 x\nDefinePattern 2 x.\n"
                       "=100 UsePattern 1\n=200 UsePattern 2"));
    s->Start();
    ASSERT_EQ(s.host.seeks.size(), 1u);
    EXPECT_EQ(s.host.seeks[0], 60000u);
    // The clock reaches 60016. Sets, triggers and pattern changes from before the start all run in
    // this one frame, in order, so the later set and pattern win and the old Trig still gives its
    // pulse.
    s->Advance(16);
    EXPECT_EQ(s.Block(0).lng[0], 2);
    EXPECT_EQ(s.Block(0).flag[4], 1);
    EXPECT_EQ(s.Block(0).dbl[0], 0.0);                  // ended before the start: untouched
    EXPECT_DOUBLE_EQ(s.Block(0).dbl[1], 16.0 / 2000.0); // only the increments that follow
    EXPECT_EQ(s->CurrentPattern(), 2);
    s->Advance(16);
    EXPECT_EQ(s.Block(0).flag[4], 0);
}

TEST(Timeline, StartZeroesEveryBlockAndDoesNotSeekAtZero)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=0 Set scene.63.dbl.9 1"));
    s->Start();
    EXPECT_TRUE(s.host.seeks.empty());
    // Start itself plays nothing: the event at 0 shows up only after the first Advance below.
    for (int i = 0; i < Script::MaxScenes; ++i) {
        const EffectParams& block = s.Block(i);
        for (double d : block.dbl)
            EXPECT_EQ(d, 0.0);
        for (int l : block.lng)
            EXPECT_EQ(l, 0);
        for (int f : block.flag)
            EXPECT_EQ(f, 0);
    }
    s->Advance(16);
    EXPECT_EQ(s.Block(63).dbl[9], 1.0);
}

TEST(Timeline, EndTimeAndDefaultEnd)
{
    ScriptUnderTest a;
    ASSERT_TRUE(a.Load(""));
    a->Start();
    // With no End line the script ends at 65535 ms, and reaching that time exactly already counts
    // as finished.
    a->Advance(65534);
    EXPECT_FALSE(a->IsFinished());
    a->Advance(1);
    EXPECT_TRUE(a->IsFinished());

    ScriptUnderTest b;
    ASSERT_TRUE(b.Load("Goto =5000\nEnd =1000"));
    b->Start();
    b->Advance(16);
    EXPECT_TRUE(b->IsFinished());
}

TEST(Timeline, TitleShowsBarAndFrameRateAndSkipsZeroFrames)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("Goto =10000"));
    s->Start();
    // A frame of 0 ms has no frame rate to show, so the caption is left alone.
    s->Advance(0);
    EXPECT_TRUE(s.host.titles.empty());
    s->Advance(16);
    ASSERT_EQ(s.host.titles.size(), 1u);
    // 10016 / 1920 is 5.2, so bar 5; 1000 / 16 is 62.5, cut to 62. Both numbers are rounded down,
    // which is why a 3000 ms frame shows 0.
    EXPECT_EQ(s.host.titles[0], "Position: #5, FPS: 62");
    s->Advance(3000);
    EXPECT_EQ(s.host.titles.back(), "Position: #6, FPS: 0");
}

TEST(Timeline, ClockWrapsAroundInUnsignedArithmetic)
{
    ScriptUnderTest s;
    // As unsigned values these are 4294967280 and 4294967295. Adding 30 ms in all passes 2^32 and
    // lands on 14, which is below the end, so the script plays on.
    ASSERT_TRUE(s.Load("Goto =-16\nEnd =-1"));
    s->Start();
    s->Advance(10);
    EXPECT_EQ(s->Now(), 4294967290u);
    s->Advance(20);
    EXPECT_EQ(s->Now(), 14u);
    EXPECT_FALSE(s->IsFinished());
}

} // namespace

namespace {

// Playing marks events done; starting again must play every one again, or
// a jump back in the timeline would find its sets, fades and pulses gone.
TEST(Playback, StartingAgainPlaysEveryEventAgain)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("=0 Set scene.1.RUN\n"
                       "=10 Fade scene.1.dbl.0 from 0 to 1 time =100\n"
                       "=20 Trig scene.1.bool.3\n"
                       "DefinePattern 0 x...\n"
                       "=0 UsePattern 0\n"));
    std::vector<std::vector<double>> runs(2);
    // Both rounds use the same loaded script, with no Clear or Load between them, so only Start
    // can restore the events.
    for (auto& run : runs) {
        s->Start();
        for (int frame = 0; frame < 20; ++frame) {
            s->Advance(8);
            const EffectParams& block = s.Block(1);
            // The flags and the fade are folded into one number per frame, so two whole runs
            // compare as plain vectors. flag[10] is the sync pulse.
            run.push_back(block.flag[0] + 2.0 * block.flag[3] + 4.0 * block.flag[10] +
                          block.dbl[0]);
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Frame 20 is at 160 ms, after the fade's end at 110: the run flag gives 1 and the fade 1.
    // Without this check two equally empty runs would pass; the tolerance allows for rounding in
    // the summed fade steps.
    EXPECT_GE(runs[1][19], 2.0 - 1e-9); // the run flag and the ended fade, also the second time
}

} // namespace
