// Where time lies across the timeline picture, as data.
#include "scripttools/TimelineScale.h"
#include "scripttools/TimelineModel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(TimelineScale, ABarIs32PixelsUnlessThePlotWouldBeTooNarrowOrTooWide)
{
    struct Case {
        double msPerBar;
        unsigned endMs;
        double pxPerBar;
        int plotWidth; // 0: the widest the picture allows
    };
    const Case cases[] = {
        {2000, 32000, 32, 512},
        // A part of a column rounds up.
        {1920, 65535, 32, 1093},
        // Half a bar is widened.
        {2000, 1000, 512, 256},
        // Nothing to scale: an empty plot.
        {2000, 0, 32, 256},
        // The widest plot at 32 pixels a bar; two bars more are narrowed.
        {2000, 496000, 32, 7936},
        {2000, 500000, 0, 0},
        {1920, TimelineMaxMs, 0, 0},
    };
    for (const Case& c : cases) {
        const TimelineScale s = TimelinePictureScale(c.msPerBar, c.endMs);
        const std::string what = std::to_string(c.endMs) + " ms";
        EXPECT_EQ(s.msPerBar, c.msPerBar) << what;
        if (c.plotWidth > 0) {
            EXPECT_DOUBLE_EQ(s.pxPerBar, c.pxPerBar) << what;
            EXPECT_EQ(s.plotWidth, c.plotWidth) << what;
        } else {
            EXPECT_LT(s.pxPerBar, 32) << what;
        }
        if (c.plotWidth == 0 || c.plotWidth == 7936) {
            EXPECT_EQ(s.PictureWidth(), TimelinePictureMaxWidth) << what;
        }
        EXPECT_LE(s.PictureWidth(), TimelinePictureMaxWidth) << what;
        EXPECT_GE(s.PictureWidth(), s.RuleWidth()) << what;
        EXPECT_GT(s.RuleWidth(), s.plotLeft + s.plotWidth)
            << what << ": a margin right of the plot";
        // Time 0 at the plot's left, the end at its right.
        EXPECT_EQ(s.Column(0), s.plotLeft) << what;
        if (c.endMs > 0) {
            EXPECT_GT(s.X(c.endMs), s.plotLeft + s.plotWidth - 1) << what;
            EXPECT_LE(s.X(c.endMs), s.plotLeft + s.plotWidth + 1e-6) << what;
        }
        EXPECT_NEAR(s.X(c.msPerBar) - s.X(0), s.pxPerBar, 1e-9) << what;
        EXPECT_NEAR(s.Ms(s.X(1234)), 1234, 1e-6) << what;
        // Column c of the plot shows the time of edge c.
        const std::vector<double> edges = s.ColumnEdgesMs();
        ASSERT_EQ(edges.size(), static_cast<size_t>(s.plotWidth) + 1) << what;
        for (int column : {0, 1, s.plotWidth / 2, s.plotWidth})
            EXPECT_NEAR(s.X(edges[column]), s.plotLeft + column, 1e-6) << what;
    }
    // A mark at t fills column floor(x).
    const TimelineScale s = TimelinePictureScale(2000, 32000);
    EXPECT_EQ(s.Column(62.5), s.plotLeft + 1);
    EXPECT_EQ(s.Column(62.4), s.plotLeft);
}

} // namespace
