// The run loop, the message pump and the window procedure.
// The loop polls messages, tests the keys, runs a frame and presents it, as
// fast as presenting allows; its result says how the run ended.
// Does not: draw (the application does) or time frames.
#pragma once

#include "display/PlatformMessage.h"
#include "show/Application.h"

class GLWindow;
struct RunContext;

enum RunFlags { EndOnEscape = 1, EndOnAnyKey = 2 };

enum RunResult {
    RunFinished = 1,
    RunStopped = 2,
    RunQuit = 3,
    RunInitFailed = 4,
    RunShutdownFailed = 5,
    RunFrameError = 6,
};

// Where the loop takes its messages from and presents its frames; the
// window's queue and buffer swap by default, a script of them in tests.
class LoopHost {
public:
    virtual bool TakeMessage(Message& message) = 0;
    virtual void PostQuit() = 0;
    virtual void Present() = 0;

protected:
    ~LoopHost() = default;
};

// The window's own queue and buffer swap.
class WindowLoopHost final : public LoopHost {
public:
    explicit WindowLoopHost(GLWindow& window) : window(window) {}
    bool TakeMessage(Message& message) override;
    void PostQuit() override;
    void Present() override;

private:
    GLWindow& window;
};

// The run's keys and window size are context's.
RunResult RunApplication(Application& app, RunContext& context, unsigned flags, LoopHost& host);

// Drains the queue; true when a quit message was among the messages.
bool PumpMessages(LoopHost& host, RunContext& context);

// Returns the message result (0 for the messages handled here).
long WindowProc(const Message& message, LoopHost& host, RunContext& context);

// The text shown after the run for a result, or null for none.
const char* RunResultMessage(int code);
