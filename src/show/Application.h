// What the run loop drives: Init once, Frame per pass, Shutdown once.
// Does not: run anything itself; the run loop drives it.
#pragma once

enum FrameResult { FrameContinue = 0, FrameError = 1, FrameFinished = 2, FrameStop = 3 };

class Application {
public:
    virtual int Init() = 0;
    virtual int Frame() = 0;
    virtual int Shutdown() = 0;

protected:
    ~Application() = default;
};
