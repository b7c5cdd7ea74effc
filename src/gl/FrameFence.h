// Keeps the driver at most two presented frames behind the caller: after
// each frame is handed over, waits until the frame two before it is
// finished. A software driver otherwise queues frame after frame while the
// caller runs ahead (no display paces an off-screen window), each holding
// its binned drawing commands: tens of megabytes for a few frames. Two
// frames of slack keep drawing and rasterising side by side.
// Owns its GL sync objects and gives them back in Release (context current).
// Does not: present or flush the frame itself; does nothing where the
// driver offers no sync objects (before GL 3.2 without ARB_sync).
#pragma once

class FrameFence {
public:
    FrameFence() = default;
    ~FrameFence() = default; // Release comes first, while the context lives
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // After a frame was handed to the driver: fences it, and waits for the
    // frame two before it.
    void AfterFrame();
    // Deletes the fences (GL context current); the next frame starts anew.
    void Release();

    static constexpr int Slack = 2; // frames the driver may hold

private:
    void* fences[Slack] = {}; // GLsync of the frames before, oldest at next
    int next = 0;
    int supported = -1; // not yet asked
};
