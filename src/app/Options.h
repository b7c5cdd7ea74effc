// The command line of the demo program. Without arguments the program asks
// its display question and plays; the options serve terminals, tests and
// script authors.
#pragma once

#include <string>
#include <vector>

struct Options {
    bool help = false;
    bool windowed = false;
    bool fullscreen = false;
    bool batch = false;
    bool noVsync = false; // swap without waiting for the display
    bool fixedStep = false;
    unsigned fixedStepMs = 0;
    std::string framesTo; // folder for every presented frame; empty: none

    // Authoring tools; they need neither a display nor a sound device.
    bool check = false;
    bool trace = false;
    std::string scriptPath = "data/script.txt";
    std::vector<unsigned> traceDt{16}; // the last entry repeats
    bool traceFrameLimit = false;
    unsigned long traceFrames = 0;
    std::vector<int> traceScenes{0, 1, 2, 3, 4, 5};

    std::string error; // set when the command line cannot be used
};

Options ParseOptions(int argc, char** argv);
const char* UsageText();
