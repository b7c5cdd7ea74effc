// The timeline picture's own tools, for its two drawing files only: the rows
// of the picture, its colours, cairo helpers for text and filled boxes, and
// the drawing of one scene's lane. Includes cairo, so nothing outside the
// drawing includes it (cairo is linked to the script tools alone).
// Does not: draw anything but a lane by itself.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

struct TimelineLane;
struct TimelineScale;

namespace TimelinePaint {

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
// Then one lane per scene, in scene order.
constexpr int SceneLanesTop = SyncLaneTop + SyncLaneHeight;
constexpr int LaneHeight = 64;
// Inside a scene lane, from its top: the doubles, with the lane's high at
// RampTop and its low at RampBottom; Trig ticks and other Set marks; the run bar.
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
constexpr Colour PanelColour{25, 28, 35};
constexpr Colour SeparatorColour{38, 42, 51};
constexpr Colour TextColour{200, 204, 212};
constexpr Colour DimText{120, 126, 138};
constexpr Colour White{255, 255, 255};
constexpr Colour GridColour{42, 47, 58};      // every bar
constexpr Colour MajorGridColour{74, 82, 98}; // bars with a number
constexpr Colour WaveColour{52, 96, 128};
constexpr Colour WaveCoreColour{127, 196, 238};
constexpr Colour SyncColour{255, 211, 77}; // pattern pulses
constexpr Colour TrigColour{240, 240, 240};
// Scene n's run bar and name use LaneColours[n % 8].
constexpr Colour LaneColours[8] = {{138, 148, 166}, {242, 158, 76},  {76, 201, 240},
                                   {224, 87, 128},  {128, 237, 153}, {179, 136, 235},
                                   {244, 226, 133}, {95, 211, 188}};
// Tints that tell a lane's dbl slots apart: slot k mixes the lane's colour
// with SlotTints[k % 5].
constexpr Colour SlotTints[5] = {
    {255, 255, 255}, {255, 230, 120}, {140, 230, 255}, {255, 150, 220}, {170, 255, 170}};
// Sections of the music alternate between these.
constexpr Colour SectionColours[2] = {{35, 48, 74}, {45, 36, 64}};

Colour Mix(Colour a, Colour b, double amountOfB);
void Source(cairo_t* cr, Colour c, double alpha = 1.0);
void FillRect(cairo_t* cr, double x, double y, double w, double h, Colour c, double alpha = 1.0);
// Returns the x after the text.
double Text(cairo_t* cr, double x, double y, const std::string& text, double size, Colour c,
            bool bold = false);
void TextLeftOf(cairo_t* cr, double right, double y, const std::string& text, double size,
                Colour c);
// One number in printf's format.
std::string Format(const char* format, double value);

// A scene's lane with its top at row top: name, what it fades and trigs, the
// doubles, the marks and the runs.
void DrawSceneLane(cairo_t* cr, const TimelineScale& scale, const TimelineLane& lane, int top);

} // namespace TimelinePaint
