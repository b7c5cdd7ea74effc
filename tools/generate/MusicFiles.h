// Writing a finished track: the level set once for the whole mix, the
// Ogg Vorbis file, and the text file beside it that tells a script author
// the tempo and the bars at which the sections start.
// Does not: make any sound (Synth.h does) or choose a track's arrangement.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace synth {

struct Section {
    const char* name;
    int startBar;
};

// What the files say about a track besides its sound.
struct TrackInfo {
    const char* title;    // the Vorbis TITLE tag and the sections file's first line
    const char* fileName; // the music's name, as a script's LoadMusic line gives it
    int bpm;
    int beatsPerBar;
    std::vector<Section> sections; // the last entry is the end of the music
    int serial;                    // the Ogg stream's, fixed: the same bytes every run
};

// A gentle limiter, the peak at a ceiling below clipping, and a fade of the
// last 0.8 seconds to silence.
void Master(Mix& mix);
// Both print what failed and return false.
bool EncodeVorbis(const std::string& path, const Mix& mix, const TrackInfo& track);
bool WriteSectionsFile(const std::string& path, const TrackInfo& track);

} // namespace synth
