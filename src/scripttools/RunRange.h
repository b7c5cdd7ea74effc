// Where a run's --start and --end fall, read from the script before a window
// opens or a file is written, so that a range that holds no frame is refused
// up front instead of giving an empty video.
// Does not: load pictures, clips or music, or report the script's own
// problems (the run reports those).
#pragma once

#include <string>

struct RunRange {
    bool read = false; // false: the script did not read; the run will say why
    unsigned startMs = 0;
    unsigned endMs = 0; // the --end bound, or the script's end
};

// start and end in the script's time forms ("=ms", "#bar.beat"); empty for
// the timeline's start and the script's end.
RunRange ReadRunRange(const char* scriptPath, const std::string& start, const std::string& end);
// The line that refuses a range holding no frame, or "" for a range that
// holds one (or a script that did not read).
std::string EmptyRangeMessage(const RunRange& range, const std::string& start,
                              const std::string& end);
