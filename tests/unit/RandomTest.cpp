/*
 * Steps a fresh generator through eight known values, then checks that Reset brings back the
 * first, 41.
 */
#include "effects/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheClassicGeneratorFromStateOne)
{
    RandomGenerator random;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(random.Next(), value);
    random.Reset();
    EXPECT_EQ(random.Next(), expected[0]);
}

} // namespace
