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
    bool fixedStep = false;
    unsigned fixedStepMs = 0;
    std::string error; // set when the command line cannot be used
};

Options ParseOptions(int argc, char** argv);
const char* UsageText();
