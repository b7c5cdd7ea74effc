// How the post-processing pass picks its program and counts its phase,
// stepped without GL: the invert toggle on sync pulses, lng.0 out of range,
// and the wave program whose phase never moves.
#include "effects/PostProcessEffect.h"
#include "helpers/TestContext.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct FrameCase {
    int program; // lng.0
    bool sync;   // bool.10
    bool invert; // bool.1
    int expectedProgram;
    bool expectedToggle;
};

void Play(const std::vector<FrameCase>& frames)
{
    auto pass = std::make_unique<PostProcessEffect>();
    pass->random = &TestContext().random;
    int n = 0;
    for (const FrameCase& f : frames) {
        pass->params.lng[0] = f.program;
        pass->params.flag[ParamsSyncFlag] = f.sync;
        pass->params.flag[1] = f.invert;
        pass->Update(16);
        EXPECT_EQ(pass->currentProgram, f.expectedProgram) << "frame " << n;
        EXPECT_EQ(pass->invertToggle, f.expectedToggle) << "frame " << n;
        ++n;
    }
}

TEST(PostProcessUpdate, ProgramFollowsLngZeroWithinRange)
{
    Play({{0, false, false, 0, false},
          {5, false, false, 5, false},
          {7, false, false, 0, false},
          {-1, false, false, 0, false},
          {2, false, false, 2, false}});
}

TEST(PostProcessUpdate, InvertsBetweenTwoSyncPulsesWhileBoolOneIsSet)
{
    Play({{1, false, true, 1, false},
          {1, true, true, 3, true}, // first pulse: invert
          {1, false, true, 3, true},
          {1, true, true, 1, false}, // second pulse: back
          {1, false, true, 1, false}});
}

TEST(PostProcessUpdate, TheToggleFlipsAlsoWhileBoolOneIsClear)
{
    Play({{4, true, false, 4, true},
          {4, false, false, 4, true},
          {4, false, true, 3, true}, // takes effect as soon as bool.1 is set
          {4, true, true, 4, false}});
}

TEST(PostProcessUpdate, OnlyTheCurrentProgramsPhaseMovesAndNeverTheWaves)
{
    auto pass = std::make_unique<PostProcessEffect>();
    pass->random = &TestContext().random;
    pass->params.lng[0] = 2;
    for (int i = 0; i < 10; ++i)
        pass->Update(100); // 10 per second
    EXPECT_FLOAT_EQ(pass->phase, 10.0f);
    EXPECT_EQ(pass->phaseValues[2], 0.0f);
    pass->params.lng[0] = 4;
    pass->Update(100);
    EXPECT_FLOAT_EQ(pass->phaseValues[4], 11.0f); // the grown value at once
    pass->params.lng[0] = 0;
    pass->Update(100);
    EXPECT_FLOAT_EQ(pass->phaseValues[0], 12.0f);
    EXPECT_FLOAT_EQ(pass->phaseValues[4], 11.0f); // kept while not current
    EXPECT_EQ(pass->phaseValues[2], 0.0f);
}

} // namespace
