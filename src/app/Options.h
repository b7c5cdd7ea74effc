// The command line of the demo program. Without arguments the program asks
// its display question and plays; the options serve terminals, tests and
// script authors.
// Does not: act on the options (main and the rooms below do) or read any file.
#pragma once

#include "output/Capture.h"
#include "platform/MediaDefaults.h"
#include "scripttools/ScriptTools.h"

#include <string>
#include <vector>

struct Options {
    bool help = false;
    bool version = false;
    std::string newProject; // folder to make a new project in; empty: none
    // The project folder or script file typed (a positional argument, or the
    // script of --check, --trace, --timeline-image); empty: none.
    std::string project;
    bool windowed = false;
    bool fullscreen = false;
    bool batch = false;
    bool noVsync = false; // swap without waiting for the display
    bool stats = false;   // frame-time summary on stderr at the end
    bool fast = false;    // pictures sampled from the nearest texel, when playing live
    bool fixedStep = false;
    unsigned fixedStepMs = 0;
    std::string framesTo;            // folder for every presented frame; empty: none
    bool edit = false;               // authoring: reload on save, keys, readout
    bool headless = false;           // off-screen drawing, silent sound, no display needed
    std::string start;               // "=ms" or "#bar.beat": where the run begins; empty: its start
    std::string end;                 // where it stops; empty: the script's end
    std::string capture;             // video file to write; empty: none
    unsigned fps = 60;               // frames per second of the capture
    int width = DefaultPictureWidth; // the window's or the video's size (--size)
    int height = DefaultPictureHeight;
    bool sizeGiven = false;
    bool fpsGiven = false;

    // Authoring tools; they need neither a display nor a sound device.
    bool check = false;
    bool strict = false; // --check: warnings fail it too
    bool trace = false;
    std::string timelineImage;                  // PNG picture of the script to draw; empty: none
    std::string scriptPath = DefaultScriptPath; // the project's script (main fills it)
    std::string projectFolder;                  // where its files are ("": here; main fills it)
    std::vector<unsigned> traceDt = TraceRequest().dt; // the last entry repeats
    bool traceFrameLimit = false;
    unsigned long traceFrames = 0;
    std::vector<int> traceScenes = TraceRequest().scenes;
    bool traceDtGiven = false;
    bool traceScenesGiven = false;

    std::string error; // set when the command line cannot be used
};

Options ParseOptions(int argc, char** argv);
std::string UsageText(); // --help: the option table as text
// What the script tools and the capture are asked to do.
TraceRequest TraceRequestOf(const Options& options);
CaptureRequest CaptureRequestOf(const Options& options);
