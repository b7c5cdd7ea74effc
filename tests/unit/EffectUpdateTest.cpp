// What each effect's Update does to its own state, stepped without GL or
// files: the clocks, the road's single wrap and jolts, the eye's jitter and
// the clips' ping-pong. Expected values are worked out by hand.
#include "FakeTextures.h"

#include "effects/ParticleEffect.h"
#include "effects/PupilEffect.h"
#include "effects/RoadEffect.h"
#include "helpers/TestContext.h"
#include "script/SceneDescription.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(RoadUpdate, ScrollsWrapOnceAndTheCameraClockRuns)
{
    // clang-format off
    struct Case {
        std::vector<unsigned> steps;
        float road, clouds, camera;
    } const cases[] = {
        {{250}, 0.5f, 0.05f, 0.25f},
        {{600}, 0.2f, 0.12f, 0.6f},  // 1.2: one subtraction
        {{1100}, 1.2f, 0.22f, 1.1f}, // 2.2: still one subtraction, left above 1
        {{1100, 100}, 0.4f, 0.24f, 1.2f},
        {{500}, 1.0f, 0.1f, 0.5f}, // exactly 1 is not above 1: kept
        {{0}, 0.0f, 0.0f, 0.0f},
    };
    // clang-format on
    for (const Case& c : cases) {
        auto road = std::make_unique<RoadEffect>();
        road->random = &TestContext().random;
        for (unsigned dt : c.steps) {
            // Each Update draws the generator's second number, 18467: no jolt.
            ResetRand();
            Rand();
            road->Update(dt);
        }
        EXPECT_NEAR(road->roadScroll, c.road, 1e-5) << c.steps[0];
        EXPECT_NEAR(road->cloudScroll, c.clouds, 1e-6) << c.steps[0];
        EXPECT_NEAR(road->cameraClock, c.camera, 1e-5) << c.steps[0];
    }
}

// From state 1 the generator gives 41, 18467, 6334, 26500: the fourth is a
// multiple of 100, so the fourth Update jolts the camera, also with dt = 0.
TEST(RoadUpdate, JoltsWhenTheGeneratorGivesAMultipleOfAHundred)
{
    ResetRand();
    auto road = std::make_unique<RoadEffect>();
    road->random = &TestContext().random;
    const float expected[] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f};
    for (float camera : expected) {
        road->Update(0);
        EXPECT_EQ(road->cameraClock, camera);
    }
    EXPECT_EQ(Rand(), 15724); // exactly one draw per Update
}

TEST(ParticleUpdate, ClockFollowsTheSpeedSlot)
{
    struct Case {
        double speed;
        unsigned dt;
        float clock;
    } const cases[] = {{0.001, 1000, 1.0f}, {-0.5, 100, -50.0f}, {0.0, 5000, 0.0f}, {2.0, 0, 0.0f}};
    for (const Case& c : cases) {
        auto particles = std::make_unique<ParticleEffect>();
        particles->random = &TestContext().random;
        particles->params.dbl[2] = c.speed;
        particles->Update(c.dt);
        particles->Update(c.dt);
        EXPECT_FLOAT_EQ(particles->clock, 2.0f * c.clock) << c.speed << " " << c.dt;
    }
}

// A pupil effect whose six clips are fakes with video fields of our choosing.
struct PupilUnderTest {
    std::unique_ptr<TextureManager> registry = MakeFakeRegistry();
    std::unique_ptr<PupilEffect> effect = std::make_unique<PupilEffect>();

    PupilUnderTest()
    {
        effect->random = &TestContext().random;
        for (const char* name : DescribeScene(SceneEyeMontage).handles)
            registry->LoadTexture(name, "x.png");
        effect->textures = registry.get();
        EXPECT_EQ(effect->Init(), 0);
    }
};

TEST(PupilUpdate, JitterIsTheBasePlusTheSizeOfASineOfTheGenerator)
{
    PupilUnderTest pupil;
    pupil.effect->params.dbl[3] = 0.1;
    pupil.effect->params.dbl[4] = -0.2; // the sign of the amplitude does not matter
    ResetRand();
    pupil.effect->Update(16);
    // The first draw is 41, and |sin 41| = 0.158623.
    EXPECT_NEAR(pupil.effect->jitter, 0.1 + 0.2 * 0.158623, 1e-6);
    EXPECT_EQ(Rand(), 18467); // one draw per Update
    ResetRand();
    Rand();
    for (int i = 0; i < 200; ++i) {
        pupil.effect->Update(16);
        EXPECT_GE(pupil.effect->jitter, 0.1f);
        EXPECT_LE(pupil.effect->jitter, 0.3f + 1e-6f);
    }
}

TEST(PupilUpdate, ClipsPlayPingPongOnTheWallClock)
{
    struct Case {
        float position;
        int mode;
        unsigned dt; // 40 ms is one frame
        float expectedPosition;
        int expectedMode;
    } const cases[] = {
        {99.5f, 2, 40, 99.0f, 3}, // past the end: back to the last frame, turn
        {99.0f, 3, 40, 98.0f, 3},
        {99.0f, 2, 40, 99.0f, 3}, // reaching the frame count is past the end
        {1.0f, 3, 40, 0.0f, 3},   // reaching 0 is not below it
        {10.0f, 2, 20, 10.5f, 2},
        {0.5f, 3, 40, 0.0f, 2}, // below 0: to the first frame, turn
        {50.0f, 2, 0, 50.0f, 2},
        {50.0f, 7, 400, 50.0f, 7}, // a mode that plays neither way stays put
    };
    for (const Case& c : cases) {
        FakeTexture clip;
        clip.frameCount = 100;
        clip.msPerFrame = 40.0f;
        clip.position = c.position;
        clip.playMode = c.mode;
        AdvanceClip(clip, c.dt);
        EXPECT_FLOAT_EQ(clip.position, c.expectedPosition) << c.position << " mode " << c.mode;
        EXPECT_EQ(clip.playMode, c.expectedMode) << c.position << " mode " << c.mode;
    }
}

TEST(PupilUpdate, StillsAndClipsWithoutFramesAreNeverAdvanced)
{
    FakeTexture still; // a picture registered under a clip's name: no video fields
    still.msPerFrame = 40.0f;
    still.playMode = 2;
    FakeTexture timeless;
    timeless.frameCount = 10; // frames but no duration: the step would not be a number
    timeless.playMode = 2;
    for (int i = 0; i < 3; ++i) {
        AdvanceClip(still, 1000);
        AdvanceClip(timeless, 0);
    }
    EXPECT_EQ(still.position, 0.0f);
    EXPECT_EQ(still.playMode, 2);
    EXPECT_EQ(timeless.position, 0.0f);
}

// Every Update moves all six clips, each on its own, whatever the run flag.
TEST(PupilUpdate, MovesAllSixClipsEveryFrame)
{
    PupilUnderTest pupil;
    Texture* const* const pictures = pupil.effect->pictures;
    Texture* clips[] = {pictures[MontageHandClip],  pictures[MontageHandClip2],
                        pictures[MontageLungsClip], pictures[MontageEyesClip],
                        pictures[MontageFaceClip],  pictures[MontageFaceClip2]};
    for (int i = 0; i < 6; ++i) {
        clips[i]->frameCount = 50;
        clips[i]->msPerFrame = 10.0f * static_cast<float>(i + 1);
        clips[i]->playMode = 2;
    }
    pupil.effect->params.flag[0] = 0;
    pupil.effect->Update(60);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(clips[i]->position, 6.0f / static_cast<float>(i + 1)) << i;
    EXPECT_EQ(pictures[MontageEye]->position, 0.0f); // not a clip of the montage
}

} // namespace
