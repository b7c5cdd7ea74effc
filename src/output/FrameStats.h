// --stats: when each frame of the timeline was presented, summed up at the
// end on one line: the number of frames, the median and 99th percentile of
// the frame times, and the worst one-second window in frames per second.
// Room for a long run is taken at the start; marking a frame allocates
// nothing until that is used up.
// Does not: time anything but presents, or print before the summary is asked for.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class FrameStats {
public:
    FrameStats();
    void Mark(); // a frame was presented now
    void MarkAt(double seconds);
    // "stats: 8841 frames, median 1.9 ms, 99th percentile 6.2 ms, worst second 143 fps"
    std::string Summary() const;

private:
    std::vector<double> times;
};
