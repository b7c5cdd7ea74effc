// The timeline picture's horizontal layout.
#include "scripttools/TimelineScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int PlotLeft = 176; // the scene names are left of it
constexpr int RightMargin = 40;
constexpr int MinPictureWidth = 900;
constexpr double PixelsPerBar = 32.0;
constexpr int MinPlotWidth = 256;
// 8152 - 176 - 40 = 7936 pixels, so the longest plot with its names and margin fills the widest
// picture exactly.
constexpr int MaxPlotWidth = TimelinePictureMaxWidth - PlotLeft - RightMargin;
static_assert(MinPictureWidth <= TimelinePictureMaxWidth, "the widest picture holds the title");

} // namespace

// The floor is needed because a cast alone rounds towards zero: x = -0.5 belongs to column -1, not
// 0.
int TimelineScale::Column(double ms) const { return static_cast<int>(std::floor(X(ms))); }

std::vector<double> TimelineScale::ColumnEdgesMs() const
{
    std::vector<double> edges(plotWidth + 1);
    for (int c = 0; c <= plotWidth; ++c)
        edges[c] = Ms(plotLeft + c);
    return edges;
}

int TimelineScale::RuleWidth() const { return plotLeft + plotWidth + RightMargin; }

int TimelineScale::PictureWidth() const { return std::max(RuleWidth(), MinPictureWidth); }

TimelineScale TimelinePictureScale(double msPerBar, unsigned endMs)
{
    TimelineScale scale;
    scale.msPerBar = msPerBar;
    scale.pxPerBar = PixelsPerBar;
    scale.plotLeft = PlotLeft;
    scale.plotWidth = MinPlotWidth;
    // msPerBar must not be zero. An empty timeline has 0 bars and returns below with the smallest
    // plot, before anything is divided by bars.
    const double bars = endMs / msPerBar;
    const double width = bars * PixelsPerBar;
    if (bars <= 0.0)
        return scale;
    // With a bar of 1920 ms and an end at 9600, 5 bars would take 160 pixels, so pxPerBar becomes
    // 256 / 5 = 51.2.
    if (width > MaxPlotWidth)
        scale.pxPerBar = MaxPlotWidth / bars;
    else if (width < MinPlotWidth)
        scale.pxPerBar = MinPlotWidth / bars;
    // Rounds up so that a part of a column at the end still gets one. The small subtraction keeps
    // a rounding error just above 256 from adding a 257th column.
    scale.plotWidth = static_cast<int>(std::ceil(bars * scale.pxPerBar - 1e-9));
    return scale;
}
