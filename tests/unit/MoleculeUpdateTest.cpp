// The molecule's tumbling and re-seeding, stepped without GL; and its Init,
// which reads the model (registering its materials) before it asks for "metal".
#include "FakeTextures.h"

#include "effects/MoleculeEffect.h"
#include "helpers/TestContext.h"
#include "script/SceneDescription.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two steps of 1000 and 500 ms add up to 1.5 s, so the expected angles are 1.5 times 10, 11 and 12
// degrees and the distance is -1.5. Splitting the time shows that Update accumulates from frame to
// frame instead of setting an absolute pose.
TEST(MoleculeUpdate, TumblesAndRecedesWithTime)
{
    auto molecule = std::make_unique<MoleculeEffect>();
    molecule->random = &TestContext().random;
    molecule->Update(1000);
    molecule->Update(500);
    EXPECT_FLOAT_EQ(molecule->model.rotation[0], 15.0f); // 10 degrees a second
    EXPECT_FLOAT_EQ(molecule->model.rotation[1], 16.5f);
    EXPECT_FLOAT_EQ(molecule->model.rotation[2], 18.0f);
    EXPECT_FLOAT_EQ(molecule->model.position[2], -1.5f); // a unit a second away
    EXPECT_EQ(molecule->model.position[0], 0.0f);
}

// From state 1 the generator gives 41, 18467, 6334, 26500 (then 19169, ...):
// angles x, y, z, then the distance -(26500 % 12) = -4.
TEST(MoleculeUpdate, ReseedsOnTheSyncPulseOrWhileBoolTwoIsSet)
{
    struct Case {
        int flag;
        // Three frames with flag 2 held expect 12 draws, four for each frame: the flag re-seeds
        // for as long as it is set, not only when it changes. Flag 3 is the control that must draw
        // nothing.
        int frames;
        int drawsExpected;
    } const cases[] = {{ParamsSyncFlag, 1, 4}, {2, 1, 4}, {2, 3, 12}, {3, 1, 0}};
    for (const Case& c : cases) {
        auto molecule = std::make_unique<MoleculeEffect>();
        molecule->random = &TestContext().random;
        // Rewinds the generator before the first Update, so the exact numbers listed above can be
        // expected. The molecule's random and the plain Rand() below must share one sequence for
        // this and for the count of draws to work.
        ResetRand();
        molecule->params.flag[c.flag] = 1;
        // No time passes, so no tumbling is added to the seeded pose and exact comparison is
        // possible.
        molecule->Update(0);
        if (c.drawsExpected > 0) {
            EXPECT_EQ(molecule->model.rotation[0], 41.0f) << c.flag;
            EXPECT_EQ(molecule->model.rotation[1], 18467.0f) << c.flag;
            EXPECT_EQ(molecule->model.rotation[2], 6334.0f) << c.flag;
            EXPECT_EQ(molecule->model.position[2], -4.0f) << c.flag;
        } else {
            EXPECT_EQ(molecule->model.rotation[0], 0.0f) << c.flag;
            EXPECT_EQ(molecule->model.position[2], 0.0f) << c.flag;
        }
        for (int frame = 1; frame < c.frames; ++frame)
            molecule->Update(0);
        // The next number tells how many the frames drew.
        const int after = Rand();
        // Replays the sequence from its start, discards the expected draws and compares the next
        // number. With 12 draws expected, the 13th number must equal the one taken after the
        // frames; one draw too many or too few would shift it.
        ResetRand();
        for (int i = 0; i < c.drawsExpected; ++i)
            Rand();
        EXPECT_EQ(Rand(), after) << c.flag << " over " << c.frames << " frames";
    }
}

// The remainder by 12 runs from 0 to 11, so the negated distance stays between -11 and 0. The
// generator is reset only once, so the 500 frames walk on through the sequence and try many
// different remainders.
TEST(MoleculeUpdate, TheDistanceIsNeverPositive)
{
    auto molecule = std::make_unique<MoleculeEffect>();
    molecule->random = &TestContext().random;
    ResetRand();
    molecule->params.flag[2] = 1;
    for (int i = 0; i < 500; ++i) {
        molecule->Update(0);
        EXPECT_LE(molecule->model.position[2], 0.0f);
        EXPECT_GE(molecule->model.position[2], -11.0f);
    }
}

TEST(MoleculeUpdate, NormalsFollowBoolOne)
{
    auto molecule = std::make_unique<MoleculeEffect>();
    molecule->random = &TestContext().random;
    molecule->params.flag[1] = 1;
    molecule->Update(16);
    EXPECT_TRUE(molecule->model.showNormals);
    // Clearing the flag must turn the normals off again, which a setting that was only ever
    // switched on would fail.
    molecule->params.flag[1] = 0;
    molecule->Update(16);
    EXPECT_FALSE(molecule->model.showNormals);
}

TEST(MoleculeInit, ReadsTheModelThenNeedsMetal)
{
    std::FILE* file = std::fopen(DescribeScene(SceneMolecule).files[ModelFile], "rb");
    if (!file)
        GTEST_SKIP() << "the generated model is missing (build first)";
    // The file was opened only to learn whether it exists; Init is left to read it for itself.
    std::fclose(file);
    for (bool withMetal : {false, true}) {
        // A fresh registry for each round keeps materials registered in the first from satisfying
        // the lookups in the second. It is declared before the molecule, so it outlives the
        // molecule that points to it.
        auto registry = MakeFakeRegistry();
        if (withMetal)
            registry->LoadTexture("metal", "metal.png");
        auto molecule = std::make_unique<MoleculeEffect>();
        molecule->random = &TestContext().random;
        molecule->textures = registry.get();
        EXPECT_EQ(molecule->Init(), withMetal ? 0 : 1);
        // The model was read either way: its materials are registered.
        EXPECT_GT(molecule->model.objectCount, 0);
        EXPECT_NE(registry->Get("atom.png"), nullptr); // the first material's map
        EXPECT_NE(registry->Get("1_3DS"), nullptr);    // the second's colour
        EXPECT_TRUE(molecule->model.useNormals);
        EXPECT_EQ(molecule->model.useMaterials, 0);
        EXPECT_EQ(molecule->model.position[2], 0.0f);
    }
}

} // namespace
