// The --stats summary from frame times made up to show each figure.
#include "output/FrameStats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, MedianPercentileAndTheWorstSecond)
{
    FrameStats stats;
    double t = 100.0;
    for (int i = 0; i < 120; ++i, t += 1.0 / 60) // two seconds at 60 fps
        stats.MarkAt(t);
    for (int i = 0; i < 30; ++i, t += 1.0 / 30) // one second at 30
        stats.MarkAt(t);
    for (int i = 0; i < 60; ++i, t += 1.0 / 60) // and one at 60 again
        stats.MarkAt(t);
    // 209 steps: 179 of 16.7 ms and 30 of 33.3 ms.
    EXPECT_EQ(stats.Summary(),
              "stats: 210 frames, median 16.7 ms, 99th percentile 33.3 ms, worst second 30 fps");
}

TEST(FrameStats, ShortRuns)
{
    FrameStats none;
    EXPECT_EQ(none.Summary(), "stats: 0 frames");
    FrameStats brief; // under a second: its frames are its worst second
    for (int i = 0; i < 10; ++i)
        brief.MarkAt(i * 0.01);
    EXPECT_EQ(brief.Summary(),
              "stats: 10 frames, median 10.0 ms, 99th percentile 10.0 ms, worst second 10 fps");
}

} // namespace
