// The decode-ahead thread of one clip. A request hands the thread a frame
// number; the thread decodes it into the picture and says so. Everything the
// two sides share is under one lock; the picture itself is never touched by
// both at once, as the caller only reads or writes it while no decode runs.
#include "gltextures/FrameAhead.h"

#include <cassert>

FrameAhead::~FrameAhead()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = true;
    }
    changed.notify_all();
    if (worker.joinable())
        worker.join();
}

void FrameAhead::Start(PlatformVideo* source, int side, VideoPixelLayout pixels)
{
    Stop();
    std::unique_lock<std::mutex> guard(lock);
    video = source;
    layout = pixels;
    const size_t bytes = static_cast<size_t>(side) * side * (layout == VideoRgba ? 4 : 3);
    picture.assign(bytes, 0);
    if (layout == VideoRgba) // black, opaque
        for (size_t i = 3; i < bytes; i += 4)
            picture[i] = 255;
    done = -1;
    wanted = -1;
    if (!worker.joinable())
        worker = std::thread(&FrameAhead::Run, this);
}

void FrameAhead::Stop()
{
    std::unique_lock<std::mutex> guard(lock);
    WaitIdle(guard);
    video = nullptr;
    done = -1;
}

void FrameAhead::WaitIdle(std::unique_lock<std::mutex>& guard)
{
    changed.wait(guard, [this] { return !busy && wanted < 0; });
}

void FrameAhead::Request(int index)
{
    if (index < 0)
        return;
    {
        std::unique_lock<std::mutex> guard(lock);
        WaitIdle(guard);
        if (!video)
            return;
        wanted = index;
    }
    changed.notify_all();
}

bool FrameAhead::Take(int index, bool& decoded)
{
    std::unique_lock<std::mutex> guard(lock);
    WaitIdle(guard);
    if (done != index)
        return false;
    decoded = doneOk;
    return true;
}

bool FrameAhead::Decode(int index)
{
    std::unique_lock<std::mutex> guard(lock);
    WaitIdle(guard);
    assert(video && "FrameAhead::Decode needs a video: call Start first");
    // The picture is this thread's until the next Request.
    const bool ok = PlatformDecodeFrame(video, index, picture.data(), layout);
    done = -1; // the picture holds what the caller asked for, no request's frame
    return ok;
}

void FrameAhead::Run()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return quit || wanted >= 0; });
        if (quit)
            return;
        const int index = wanted;
        PlatformVideo* source = video;
        std::uint8_t* pixels = picture.data();
        const VideoPixelLayout pixelLayout = layout;
        busy = true;
        wanted = -1;
        guard.unlock();
        const bool ok = PlatformDecodeFrame(source, index, pixels, pixelLayout);
        guard.lock();
        busy = false;
        done = index;
        doneOk = ok;
        changed.notify_all();
    }
}
