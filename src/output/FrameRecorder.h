// Writes every presented frame to DIR/000001.png, DIR/000002.png, ...: the
// window's pixels, RGB, top row first. Frames an earlier run left in DIR
// are removed first (and said so), so the folder holds one run's frames. For screenshots and for
// looking at a moment of the presentation; with a fixed time step, runs repeat exactly. Does not:
// choose which frames are presented, or pace anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GLWindow;

class FrameRecorder {
public:
    // Writes what window presents. Creates the folder when it does not
    // exist; false with a message on stderr.
    bool Start(GLWindow& window, const std::string& folder);
    void Stop();
    // While held, presented frames are not written and not counted (a run
    // that starts later writes its timeline's frames, not the loading
    // screen's): the first frame written after is 000001.png.
    void Hold(bool held) { holding = held; }
    // Whether a frame presented now would be written.
    bool Writing() const { return recording && !holding; }
    ~FrameRecorder() { Stop(); }

    bool Failed() const { return failed; }

private:
    static void OnPresent(void* user);
    void WriteFrame();

    std::string folder;
    GLWindow* window = nullptr;
    std::vector<std::uint8_t> pixels;
    unsigned long frame = 0;
    bool recording = false;
    bool holding = false;
    bool failed = false;
};
