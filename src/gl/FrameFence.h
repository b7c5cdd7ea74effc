// Keeps the driver at most one presented frame behind the caller: after
// each frame is handed over, waits until the frame before it is finished.
// A software driver otherwise queues frame after frame while the caller
// runs ahead (no display paces an off-screen or virtual window), each
// holding its binned drawing commands: tens of megabytes for a few frames.
// One frame of overlap keeps drawing and rasterising side by side.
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
    // frame before it.
    void AfterFrame();
    // Deletes the fences (GL context current); the next frame starts anew.
    void Release();

private:
    void* previous = nullptr; // GLsync of the frame before, or null
    int supported = -1;       // not yet asked
};
