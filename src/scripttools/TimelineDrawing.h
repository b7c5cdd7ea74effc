// The timeline picture, drawn with cairo from a finished model: the title, the
// music's sections and waveform, the bar grid, the pattern in use and its
// pulses, a lane per scene (values, marks, runs) and a legend. Everything
// lies across where TimelinePictureScale says.
// Does not: read the script or any file, play or decode anything, or show
// cairo to its callers (only the drawing's own files include it).
#pragma once

#include "scripttools/MusicSections.h"
#include "scripttools/TimelineModel.h"
#include "scripttools/TimelineScale.h"
#include "scripttools/WaveEnvelope.h"

#include <string>
#include <vector>

// What the picture shows.
struct TimelinePicture {
    std::string scriptPath; // named in the title
    TimelineModel timeline;
    std::string musicPath; // empty: the script loads no music
    MusicSections sections;
    // One peak per column of the plot (the scale's ColumnEdgesMs), or none:
    // then a flat line and the wave's note.
    MusicWave wave;
};

// The scale the picture is drawn at.
TimelineScale TimelinePictureScale(const TimelineModel& timeline);

// The picture as PNG bytes; empty if cairo could not make it.
std::vector<unsigned char> DrawTimelinePng(const TimelinePicture& picture);
