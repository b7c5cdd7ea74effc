// demo --capture FILE: plays the timeline off-line, frame k at
// floor(k * 1000 / fps) ms after the first, and writes one video file with
// the music as the program would play it, for exactly the video's length.
// Needs no display (draws off-screen then) and opens no sound device. Every
// check that can fail is made before the first frame; Ctrl-C or Escape stop
// early and leave a complete, shorter file. The video takes its name only
// when it is whole and the run went well: a failed capture leaves a file
// already there as it was. Returns the exit status.
// Does not: read the command line (the caller fills the request).
#pragma once

#include "platform/PlatformProject.h"

#include "encoding/PlatformVideoWriter.h"
#include "platform/MediaDefaults.h"
#include "script/ScriptPath.h"

#include <string>

// The frame rates a capture can be made at: those of the video.
constexpr unsigned MinCaptureFps = MinVideoFps;
constexpr unsigned MaxCaptureFps = MaxVideoFps;

struct CaptureRequest {
    std::string path; // the video file; its extension picks the container
    unsigned fps = 60;
    bool headless = false; // draw off-screen even when a display is there
    std::string start;     // "=ms" or "#bar.beat"; empty: the timeline's start
    std::string end;       // empty: the script's end
    std::string scriptPath = DefaultScriptPath;
    ProjectFolder project;           // where the script's files are
    int width = DefaultPictureWidth; // even sides: the video stores colour at half size
    int height = DefaultPictureHeight;
};

int RunCapture(const CaptureRequest& request);

// The encoder's threads in a capture: one per core. Both stages may use every
// core; the faster one fills the ring of frames between them and waits, and
// its cores go to the slower one, so the split follows whichever is slower at
// the moment (the encoder in a light stretch, drawing in a heavy one).
int CaptureEncoderThreads();
