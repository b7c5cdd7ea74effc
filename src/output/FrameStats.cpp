// Frame-time statistics.
#include "output/FrameStats.h"

#include "display/PlatformClock.h"

#include <algorithm>

FrameStats::FrameStats() { times.reserve(200000); } // an hour at 55 frames a second

void FrameStats::Mark() { MarkAt(PlatformSeconds()); }

void FrameStats::MarkAt(double seconds) { times.push_back(seconds); }

std::string FrameStats::Summary() const
{
    char text[160];
    const size_t frames = times.size();
    if (frames < 2) {
        std::snprintf(text, sizeof text, "stats: %zu frames", frames);
        return text;
    }
    std::vector<double> steps(frames - 1);
    for (size_t i = 1; i < frames; ++i)
        steps[i - 1] = (times[i] - times[i - 1]) * 1000.0;
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2];
    const double p99 = steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
    // The fewest frames presented in any second of the run (every window
    // that lies wholly inside it); a run shorter than a second has one.
    size_t worst = frames;
    if (times.back() - times.front() >= 1.0) {
        size_t first = 0;
        for (size_t last = 0; last < frames; ++last) {
            if (times[last] - times.front() < 1.0)
                continue;
            while (times[last] - times[first] > 1.0)
                ++first;
            worst = std::min(worst, last - first);
        }
    }
    std::snprintf(
        text, sizeof text,
        "stats: %zu frames, median %.1f ms, 99th percentile %.1f ms, worst second %zu fps", frames,
        median, p99, worst);
    return text;
}
