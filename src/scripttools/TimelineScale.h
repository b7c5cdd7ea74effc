// Where time lies across the timeline picture: time t (ms) at
// x = plotLeft + t * pxPerBar / msPerBar, a mark at t filling column floor(x).
// A bar is 32 pixels, unless the timeline would then be narrower than 256 or
// wider than the widest picture allows: then the plot's width is clamped and
// the scale follows. For the drawing, and for whoever looks for things in it.
// Does not: draw, or know the picture's rows.
#pragma once

#include "decoding/PlatformPng.h"

#include <vector>

// The widest timeline picture: the names, the longest plot, the margin.
constexpr int TimelinePictureMaxWidth = 8152;
// Our own PNG reader refuses pictures wider than PngMaxSide.
static_assert(TimelinePictureMaxWidth <= static_cast<int>(PngMaxSide),
              "the picture must stay readable by our own reader");

struct TimelineScale {
    double msPerBar = 1920.0;
    double pxPerBar = 32.0;
    int plotLeft = 0;  // the x of 0 ms
    int plotWidth = 0; // the end of the timeline lies at plotLeft + plotWidth

    double X(double ms) const { return plotLeft + ms * pxPerBar / msPerBar; }
    int Column(double ms) const;
    double Ms(double x) const { return (x - plotLeft) * msPerBar / pxPerBar; }
    // The times of the plot's column edges, plotWidth + 1 of them: column c
    // of the plot shows [edges[c], edges[c + 1]).
    std::vector<double> ColumnEdgesMs() const;
    // How far the rules between the rows reach: the plot and a margin.
    int RuleWidth() const;
    // The picture's width: RuleWidth, but never narrower than the title needs.
    int PictureWidth() const;
};

// The scale of the picture of a timeline with this bar, ending at endMs.
TimelineScale TimelinePictureScale(double msPerBar, unsigned endMs);
