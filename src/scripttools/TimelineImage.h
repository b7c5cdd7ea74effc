// demo --timeline-image: one PNG picture of a script against its music, drawn
// with cairo without a window or a sound device: waveform, the music's
// sections, the bar grid, the pattern pulses and a lane per scene.
// Does not: play, decode pictures or clips, or change the script.
#pragma once

#include "platform/PlatformPng.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Where things are in the picture, so that tools and tests can find them.
namespace TimelineLayout {

// Time t (ms) lies at x = PlotLeft + t * PixelsPerBar / msPerBar, msPerBar
// being the script's tempo after its last LoadMusic line (the one the
// caption's bar numbers use). A mark at t fills column floor(x). Only when
// the timeline would be narrower than MinPlotWidth or wider than
// MaxPlotWidth at that scale is its width clamped and the scale follows.
constexpr int PlotLeft = 176;
constexpr double PixelsPerBar = 32.0;
constexpr int MinPlotWidth = 256;
constexpr int MaxPlotWidth = 7936;
constexpr int RightMargin = 40;
// Our own PNG reader refuses pictures wider than PngMaxSide.
static_assert(PlotLeft + MaxPlotWidth + RightMargin <= PngMaxSide,
              "the picture must stay readable by our own reader");
// Past this the picture shows the timeline's first hour only.
constexpr unsigned MaxTimelineMs = 3600000;
// The timeline is played in frames of this length, as --trace steps by default.
constexpr unsigned FrameMs = 16;

// Rows from the top.
constexpr int SectionTop = 34;
constexpr int SectionHeight = 20;
constexpr int WaveTop = SectionTop + SectionHeight + 4;
constexpr int WaveHeight = 96;
constexpr int RulerTop = WaveTop + WaveHeight;
constexpr int RulerHeight = 18;
// The sync lane: the pattern in use as a band, each pulse as a tick.
constexpr int SyncLaneTop = RulerTop + RulerHeight;
constexpr int SyncLaneHeight = 40;
constexpr int PatternBandTop = 4;
constexpr int PatternBandBottom = 18;
constexpr int SyncTickTop = 20;
constexpr int SyncTickBottom = 36;
// Then one lane per scene that any event names, in scene order.
constexpr int SceneLanesTop = SyncLaneTop + SyncLaneHeight;
constexpr int LaneHeight = 64;
// Inside a scene lane, from its top: the doubles' fades and held values,
// with 1 at RampTop and 0 at RampBottom unless a value of the lane lies
// outside 0..1 (then the range widens to the lane's lowest and highest);
// Trig ticks and other Set marks; the run bar (bool.0 as it plays).
constexpr int RampTop = 6;
constexpr int RampBottom = 38;
constexpr int MarkTop = 41;
constexpr int MarkBottom = 50;
constexpr int RunTop = 52;
constexpr int RunBottom = 60;
constexpr int FooterHeight = 26;

struct Colour {
    std::uint8_t r, g, b;
};

constexpr Colour Background{20, 22, 28};
constexpr Colour GridColour{42, 47, 58};      // every bar
constexpr Colour MajorGridColour{74, 82, 98}; // bars with a number
constexpr Colour SyncColour{255, 211, 77};    // pattern pulses
constexpr Colour TrigColour{240, 240, 240};   // Trig ticks
// Scene n's run bar and label use LaneColours[n % 8].
constexpr Colour LaneColours[8] = {{138, 148, 166}, {242, 158, 76},  {76, 201, 240},
                                   {224, 87, 128},  {128, 237, 153}, {179, 136, 235},
                                   {244, 226, 133}, {95, 211, 188}};
// Sections of the music alternate between these.
constexpr Colour SectionColours[2] = {{35, 48, 74}, {45, 36, 64}};

} // namespace TimelineLayout

// Loads scriptPath as --check does and draws it to imagePath. A script that
// does not load gets its problems on err and no picture; missing pictures or
// music are reported the same way but still drawn (music that cannot be
// decoded is a flat line and a note). The music's sections come from a text
// file beside it with the same name and .txt (lines "section NAME bar N",
// optional "ms_per_bar MS"). Returns the exit status: 0, or 1 with one line
// on err when the script does not load or the picture cannot be written.
int RunTimelineImage(const std::string& imagePath, const std::string& scriptPath, std::FILE* err);
