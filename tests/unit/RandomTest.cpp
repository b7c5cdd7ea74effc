#include "effects/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheClassicGeneratorFromStateOne)
{
    ResetRand();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(Rand(), value);
}

} // namespace
