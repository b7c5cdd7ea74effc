// Patterns and the sync pulse.
#include "ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs frames of the given lengths and returns which of them carried a pulse.
std::string Pulses(ScriptUnderTest& s, const std::vector<unsigned>& frames)
{
    std::string out;
    for (unsigned dt : frames) {
        s->Advance(dt);
        out += s->LastFrameSynced() ? 'S' : '.';
    }
    return out;
}

TEST(Patterns, DefinitionCellsAndLength)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("DefinePattern 0 x...x...x...x...\nDefinePattern 3 ....\n"
                       "DefinePattern 4 x. .\nDefinePattern 5 ab\nDefinePattern 5 .x."));
    EXPECT_EQ(s->PatternAt(0).length, 16);
    EXPECT_EQ(s->PatternAt(0).cells[4], 1);
    EXPECT_EQ(s->PatternAt(0).cells[5], 0);
    EXPECT_EQ(s->PatternAt(3).length, 4);
    EXPECT_EQ(s->PatternAt(4).cells[2], 1); // a space inside counts as a hit
    EXPECT_EQ(s->PatternAt(5).length, 3);   // redefinition replaces
    EXPECT_EQ(s->PatternAt(5).cells[0], 0);
}

TEST(Patterns, OnePulsePerBeatAtTheDefaultTempo)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("DefinePattern 0 x...\n=0 UsePattern 0"));
    s->Start();
    // 120 ms per row, frames of 50 ms: frame 1 switches, frame 2 counts row 0
    // (the first pattern after Start), then rows 4, 8 and 12 pulse.
    EXPECT_EQ(Pulses(s, {50, 50}), ".S");
    EXPECT_EQ(s.Block(0).flag[10], 1);
    EXPECT_EQ(s.Block(63).flag[10], 1);
    ASSERT_FALSE(s.host.titles.empty());
    EXPECT_EQ(s.host.titles.back(), "Position: #0, FPS: 20SYNC");
    EXPECT_EQ(Pulses(s, std::vector<unsigned>(27, 50u)), ".......S.........S........S");
    EXPECT_EQ(Pulses(s, {50}), ".");
    EXPECT_EQ(s.Block(63).flag[10], 0);
}

TEST(Patterns, AtMostOnePulsePerFrameAndTheRestWait)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("DefinePattern 0 x\n=0 UsePattern 0\n=1000 DisablePattern"));
    s->Start();
    EXPECT_EQ(Pulses(s, {250, 250, 250, 250}), ".SSS");
    EXPECT_GT(s->PendingSyncs(), 2);
    // DisablePattern does not drop what is pending.
    const int pending = s->PendingSyncs();
    EXPECT_EQ(Pulses(s, std::vector<unsigned>(static_cast<size_t>(pending), 1u)),
              std::string(static_cast<size_t>(pending), 'S'));
    EXPECT_EQ(Pulses(s, {1, 1}), "..");
}

TEST(Patterns, PatternWithoutHitsAndNoPatternNeverPulse)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("DefinePattern 3 ....\n=0 UsePattern 3"));
    s->Start();
    EXPECT_EQ(Pulses(s, {100, 100, 100, 100, 100, 100, 100, 100}), "........");

    ScriptUnderTest none;
    ASSERT_TRUE(none.Load("DefinePattern 0 xxxx"));
    none->Start();
    EXPECT_EQ(Pulses(none, {100, 100, 100}), "...");
    EXPECT_EQ(none.Block(5).flag[10], 0);
}

TEST(Patterns, AFollowingPatternStartsCountingAtRowOne)
{
    ScriptUnderTest s;
    // Pattern 1 has its only hit on row 0, so after a switch it never pulses
    // until it comes round again.
    ASSERT_TRUE(s.Load("DefinePattern 0 ....\nDefinePattern 1 x...\n"
                       "=0 UsePattern 0\n=480 UsePattern 1"));
    s->Start();
    EXPECT_EQ(Pulses(s, std::vector<unsigned>(8, 100u)), "........");
    EXPECT_EQ(Pulses(s, {100}), "S"); // row 4 of pattern 1 wraps to row 0
}

TEST(Patterns, SetOfTheSyncFlagOnSceneZeroIsUndoneButElsewhereLasts)
{
    ScriptUnderTest zero;
    ASSERT_TRUE(zero.Load("=0 Set scene.0.bool.10 true"));
    zero->Start();
    zero->Advance(16);
    EXPECT_EQ(zero.Block(0).flag[10], 0);

    ScriptUnderTest two;
    ASSERT_TRUE(two.Load("=0 Set scene.2.bool.10 true"));
    two->Start();
    two->Advance(16);
    two->Advance(16);
    EXPECT_EQ(two.Block(2).flag[10], 1);
}

TEST(Patterns, HugeFrameDoesNotStall)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("DefinePattern 0 x.x.\n=0 UsePattern 0\nEnd =-1"));
    s->Start();
    s->Advance(1);
    s->Advance(4000000000u);
    EXPECT_TRUE(s->LastFrameSynced());
    EXPECT_GT(s->PendingSyncs(), 1000000);
}

} // namespace
