// What the authoring mode's live timeline shows, read from the script file:
// the same TimelineModel the timeline picture draws, the music's sections
// and its envelope at a fixed step (so that a view of any zoom can gather
// the peaks of its own columns), and where each scene's slots are written
// (the script's line for every Set, Fade and Trig).
// Does not: draw, or read anything while a frame plays (it is read once at
// start and once per sound save).
#pragma once

#include "scripttools/MusicSections.h"
#include "scripttools/TimelineModel.h"
#include "scripttools/WaveEnvelope.h"

#include <string>
#include <vector>

// The music's envelope holds one peak per this many ms, from 0.
constexpr double TimelineWaveStepMs = 10.0;

// An event's line as the file has it, for the strip to show where an event
// comes from and whether dragging it can move it.
struct EventOrigin {
    std::string text;        // as written
    std::string expanded;    // as the defines made it; empty when they changed nothing
    bool timeWritten = true; // its time token is on the line (not made by a define)
};

// A line of the script that writes a scene's slot.
struct SlotLine {
    int scene = 0;
    TimelineSlot slot;
    int kind = 0; // EventSet, EventFade or EventTrig
    unsigned ms = 0;
    int line = 0;       // in the script file, from 1
    unsigned endMs = 0; // a Fade's end; ms for the others
    EventOrigin origin;
};

// A UsePattern or DisablePattern line.
struct SwitchLine {
    unsigned ms = 0;
    int pattern = -1; // -1: DisablePattern
    int line = 0;
    EventOrigin origin;
};

struct TimelineSource {
    std::string scriptPath;
    std::string musicPath;
    TimelineModel timeline;
    MusicSections sections;
    MusicWave wave;                   // peaks every TimelineWaveStepMs
    std::vector<SlotLine> lines;      // in the script's order
    std::vector<SwitchLine> switches; // in the script's order
    std::string text;                 // the file's bytes as read
    unsigned generation = 0;          // which reading of the file this is, from 1
};

// The script's Sets, Fades and Trigs with their lines, as loaded.
std::vector<SlotLine> CollectSlotLines(const Script& script);
// Its pattern switches with their lines.
std::vector<SwitchLine> CollectSwitchLines(const Script& script);

// The music's sections and envelope for source.timeline: decoded again only
// when the music or the end differs from previous's (a save that leaves
// them alone costs no decoding).
void ReadTimelineMusic(TimelineSource& source, const TimelineSource* previous);

// The envelope of [fromMs, toMs) gathered from peaks taken every
// TimelineWaveStepMs: the lowest low, the highest high and the loudest rms
// (silence outside the peaks).
WavePeak GatherPeaks(const std::vector<WavePeak>& peaks, double fromMs, double toMs);
