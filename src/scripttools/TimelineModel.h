// The timeline of a loaded script as plain data, for the timeline picture and
// any other view of it: per scene, its runs (bool.0 as it plays), its doubles'
// fades and held values, its other Sets and its Trigs; the pattern in use and
// its sync pulses. Times are ms of the timeline, which is played as the
// presentation plays it, in frames of TimelineFrameMs.
// Does not: know pixels, colours or drawing; read the music or its sections;
// keep the Script (it is played through once, from Start).
#pragma once

#include "script/ScriptEvent.h"

#include <string>
#include <vector>

class Script;

// The timeline is played in frames of this length, as --trace steps by default.
constexpr unsigned TimelineFrameMs = 16;
// Past this a model holds the timeline's first hour only.
constexpr unsigned TimelineMaxMs = 3600000;

// A typed slot of a scene's parameter block.
struct TimelineSlot {
    ValueType type = ValueDbl;
    int index = 0;
};

// As the script writes it: "dbl.3", "lng.0", "bool.7".
std::string TimelineSlotName(TimelineSlot slot);

struct TimelineSpan {
    unsigned fromMs = 0, toMs = 0;
};

// A double of a scene: a Fade goes from `from` at startMs to `to` at endMs; a
// Set has endMs == startMs and from == to. Either then holds `to` from endMs
// until heldToMs (the slot's next value, or the end of the timeline; equal
// to endMs when nothing is held, as for a fade that ends past the timeline).
struct TimelineValue {
    int slot = 0; // dbl.N
    bool fade = false;
    unsigned startMs = 0, endMs = 0;
    double from = 0.0, to = 0.0;
    unsigned heldToMs = 0;
};

// A Set of a lng or bool slot; a Set of bool.0 shows in the runs instead.
struct TimelineMark {
    unsigned ms = 0;
    TimelineSlot slot;
    int value = 0; // a bool's is 0 or 1
};

// A Trig: its slot is set for one frame.
struct TimelineTrig {
    unsigned ms = 0;
    TimelineSlot slot;
};

struct TimelineLane {
    int scene = 0;
    std::vector<TimelineSpan> runs;    // in time order; a run of one frame spans one frame
    std::vector<TimelineValue> values; // by start time (ties in the script's order)
    std::vector<TimelineMark> marks;   // in the script's order
    std::vector<TimelineTrig> trigs;   // in the script's order
    // The names of the slots the scene fades and trigs, sorted, each once,
    // including those of lines at or past the end.
    std::vector<std::string> fadeSlots, trigSlots;
    // The range of the scene's doubles: 0 to 1, widened to every value a Set
    // or Fade of the scene names (but values beyond +-1e9, or not numbers,
    // which would flatten the rest).
    double low = 0.0, high = 1.0;
};

// A pattern in use from fromMs until the next switch or the end.
struct TimelinePatternBand {
    unsigned fromMs = 0, toMs = 0;
    int pattern = 0;
};

struct TimelineModel {
    double msPerBar = 1920.0, msPerBeat = 480.0; // the tempo after the last LoadMusic line
    unsigned startMs = 0;                        // where playing starts (Goto)
    unsigned endMs = 0;                          // the end: the script's, at most TimelineMaxMs
    bool cut = false;                            // the script goes on past TimelineMaxMs
    std::vector<TimelinePatternBand> patterns;   // by time, none of no length
    std::vector<unsigned> syncs;                 // the end of each frame with a pulse
    // One lane per scene that a Set, Fade or Trig names, in scene order.
    std::vector<TimelineLane> lanes;
};

// Reads the loaded script's lines (before playing marks them done), then
// plays it from Start to the model's end. A line at or past the end still
// gives its scene a lane and counts in the lane's fadeSlots, trigSlots and
// range, but shows nowhere else.
TimelineModel CollectTimeline(Script& script);
