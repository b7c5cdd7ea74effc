// demo --check and demo --trace: the script tools. Each returns the exit status.
// Does not: open a window or a sound device, or decode anything for --trace.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What --trace plays: the frame steps (the last entry repeats), how many
// frames at most, and which scenes' blocks each line shows.
struct TraceRequest {
    std::string scriptPath = "data/script.txt";
    std::vector<unsigned> dt{16};
    bool frameLimit = false;
    unsigned long frames = 0;
    std::vector<int> scenes{0, 1, 2, 3, 4, 5};
};

// Problems go to err as SCRIPT:LINE: MESSAGE; the trace's lines go to out.
int RunCheck(const char* scriptPath, std::FILE* err);
int RunTrace(const TraceRequest& request, std::FILE* out, std::FILE* err);
