// A clip's next picture, decoded on a thread of its own while the frame that
// shows the current one is drawn: the clip's texture asks for the frame it
// expects to show next, and takes the picture when its position gets there.
// Owns the thread and the one picture buffer, which both sides use in turn:
// the thread writes it while a decode runs, the caller reads it (and may
// decode into it itself) only between decodes.
// Does not: guess which frame comes next (the caller does), touch GL, or
// own the video; the video must outlive every decode, so Stop (or the
// destructor) comes before the video goes.
#pragma once

#include "decoding/PlatformVideo.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class FrameAhead {
public:
    FrameAhead() = default;
    ~FrameAhead();
    FrameAhead(const FrameAhead&) = delete;
    FrameAhead& operator=(const FrameAhead&) = delete;

    // Decodes frames of video, side by side pixels in the layout given, from
    // now on; starts the thread on the first Start. The picture starts black.
    void Start(PlatformVideo* video, int side, VideoPixelLayout layout);
    // Waits for a decode in progress, then forgets the video.
    void Stop();

    // Starts decoding frame index in the background (after waiting for the
    // one in progress). A negative index asks for nothing.
    void Request(int index);
    // Waits for the decode in progress. If it was frame index, true, with
    // decoded telling whether the frame could be had (the picture holds it
    // then); otherwise false and the caller decodes it itself (Decode).
    bool Take(int index, bool& decoded);
    // Decodes frame index on the caller's thread into the picture.
    bool Decode(int index);

    const std::uint8_t* Picture() const { return picture.data(); }

private:
    void Run();
    void WaitIdle(std::unique_lock<std::mutex>& lock);

    PlatformVideo* video = nullptr;
    VideoPixelLayout layout = VideoRgb;
    std::vector<std::uint8_t> picture;
    std::thread worker;
    std::mutex lock;
    std::condition_variable changed;
    int wanted = -1; // the frame the thread is to decode; -1: none
    int done = -1;   // the frame the picture holds as the thread left it; -1: none
    bool doneOk = false;
    bool busy = false; // wanted is taken and being decoded
    bool quit = false;
};
