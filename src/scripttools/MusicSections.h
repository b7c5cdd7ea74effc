// The music's sections, read from a text file beside the music with the same
// name and .txt: lines "section NAME bar N" (in any order), and the music's
// own bar as "ms_per_bar MS" or as "bpm B" with "beats_per_bar N"; without
// these the script's bar. Other lines are passed over.
// Does not: look at the music itself, or report a missing or empty file as
// an error (the note says why there are no sections).
#pragma once

#include <string>
#include <vector>

struct MusicSection {
    std::string name;
    double fromMs = 0.0, toMs = 0.0; // each lasts until the next begins, the last until the end
};

struct MusicSections {
    std::vector<MusicSection> list; // by time, within the timeline, none of no length
    std::string note;               // why the list is empty
};

// The sections file of the music at musicPath: its extension replaced by .txt
// (added when it has none).
std::string MusicSectionsPath(const std::string& musicPath);

// The sections that text names before endMs, cut at endMs; scriptMsPerBar
// counts the bars when the text names no tempo.
std::vector<MusicSection> ParseMusicSections(const std::string& text, double scriptMsPerBar,
                                             unsigned endMs);

// The sections of the music at musicPath (empty: the script loads none).
MusicSections ReadMusicSections(const std::string& musicPath, double scriptMsPerBar,
                                unsigned endMs);
