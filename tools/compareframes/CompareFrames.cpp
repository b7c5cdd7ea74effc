// Compares two folders of frame files (`demo --frames-to`), frame by frame:
// how many are byte for byte the same picture, and for the others how many
// pixels differ and by how much in a channel at most. For checking that a
// change to the drawing keeps every frame (tools/compare-frames.sh runs two
// builds and calls it).
// Does not: write anything, or compare files whose names only one folder has
// (it counts them as missing, a failure).
#include "decoding/PlatformPng.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FrameFiles(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "Usage: compare_frames BEFORE_DIR AFTER_DIR [MAX_CHANNEL_DIFFERENCE]\n"
                             "Status 0 when every frame is the same, or differs by at most\n"
                             "MAX_CHANNEL_DIFFERENCE (default 0) in any channel; 1 otherwise.\n");
        return 2;
    }
    const std::string before = argv[1];
    const std::string after = argv[2];
    const int allowed = argc == 4 ? std::atoi(argv[3]) : 0;
    const std::vector<std::string> names = FrameFiles(before);
    const std::vector<std::string> others = FrameFiles(after);
    if (names.empty()) {
        std::fprintf(stderr, "compare_frames: no frame files (*.png) in %s\n", before.c_str());
        return 2;
    }
    long same = 0;
    long differing = 0;
    long missing = 0;
    long pixelsDiffering = 0;
    int worst = 0;
    std::string worstFrame;
    for (const std::string& name : names) {
        PngImage a;
        PngImage b;
        if (!PlatformReadPng((before + "/" + name).c_str(), a)) {
            std::fprintf(stderr, "%s/%s: %s\n", before.c_str(), name.c_str(), a.error.c_str());
            ++missing;
            continue;
        }
        if (!PlatformReadPng((after + "/" + name).c_str(), b)) {
            std::fprintf(stderr, "%s/%s: %s\n", after.c_str(), name.c_str(), b.error.c_str());
            ++missing;
            continue;
        }
        if (a.width != b.width || a.height != b.height || a.channels != b.channels) {
            std::printf("%s: sizes differ (%dx%d against %dx%d)\n", name.c_str(), a.width, a.height,
                        b.width, b.height);
            ++differing;
            continue;
        }
        if (a.pixels == b.pixels) {
            ++same;
            continue;
        }
        ++differing;
        long pixels = 0;
        int most = 0;
        const size_t channels = static_cast<size_t>(a.channels);
        for (size_t i = 0; i < a.pixels.size(); i += channels) {
            int here = 0;
            for (size_t c = 0; c < channels; ++c)
                here = std::max(here, std::abs(a.pixels[i + c] - b.pixels[i + c]));
            if (here > 0)
                ++pixels;
            most = std::max(most, here);
        }
        pixelsDiffering += pixels;
        if (most > worst) {
            worst = most;
            worstFrame = name;
        }
        std::printf("%s: %ld pixels differ, by up to %d\n", name.c_str(), pixels, most);
    }
    if (others.size() != names.size()) {
        std::printf("%s has %zu frame files, %s %zu\n", before.c_str(), names.size(), after.c_str(),
                    others.size());
        ++missing;
    }
    std::printf("frames: %zu; the same: %ld; differing: %ld (%ld pixels, by up to %d in a "
                "channel%s%s)\n",
                names.size(), same, differing, pixelsDiffering, worst,
                worstFrame.empty() ? "" : ", in ", worstFrame.c_str());
    return missing == 0 && worst <= allowed ? 0 : 1;
}
