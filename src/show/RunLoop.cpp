// Run loop, pump and window procedure.
#include "show/RunLoop.h"

#include "display/PlatformWindow.h"
#include "gl/GLWindow.h"
#include "show/Keyboard.h"
#include "show/RunContext.h"

// Runs an application until a message, a key or a frame result ends it. PumpMessages passes what
// the host delivers to WindowProc, which writes keys and window sizes into the shared context, and
// RunApplication then reads the keyboard from there.
bool WindowLoopHost::TakeMessage(Message& message) { return PlatformTakeMessage(message); }

void WindowLoopHost::PostQuit() { PlatformPostQuit(); }

void WindowLoopHost::Present() { window.SwapBuffers(); }

RunResult RunApplication(Application& app, RunContext& context, unsigned flags, LoopHost& host)
{
    // When Init fails the run ends here, without a frame and without a call to Shutdown.
    if (app.Init() != 0)
        return RunInitFailed;

    RunResult result = RunFinished;
    for (bool running = true; running;) {
        // Messages go first so that the key tests below see the newest input; a quit ends the run
        // before another frame is drawn.
        if (PumpMessages(host, context)) {
            result = RunQuit;
            break;
        }
        if ((flags & EndOnEscape) && context.keyboard.IsKeyDown(VirtualKeyEscape)) {
            result = RunStopped;
            break;
        }
        if ((flags & EndOnAnyKey) && context.keyboard.TakeAnyKey()) {
            result = RunStopped;
            break;
        }
        switch (app.Frame()) {
        case FrameError:
            result = RunFrameError;
            // A break here leaves only the switch, so this flag ends the loop, after Present
            // below.
            running = false;
            break;
        case FrameFinished:
            result = RunFinished;
            running = false;
            break;
        case FrameStop:
            result = RunStopped;
            running = false;
            break;
        default:
            break;
        }
        // The pass whose frame ends the run still presents it.
        host.Present();
    }
    // A failing Shutdown replaces the loop's result, even RunFrameError.
    if (app.Shutdown() != 0)
        return RunShutdownFailed;
    return result;
}

bool PumpMessages(LoopHost& host, RunContext& context)
{
    bool quit = false;
    Message message;
    while (host.TakeMessage(message)) {
        // The quit is only noted, so messages queued behind it are still handled.
        if (message.kind == MessageQuit)
            quit = true;
        WindowProc(message, host, context);
    }
    return quit;
}

long WindowProc(const Message& message, LoopHost& host, RunContext& context)
{
    switch (message.kind) {
    case MessageSize:
        context.window.Resize(message.width, message.height);
        return 0;
    case MessageClose:
        // The window stays until the process ends; only the run ends here.
        host.PostQuit();
        return 0;
    case MessageKeyDown:
        context.keyboard.KeyDown(static_cast<int>(message.wParam));
        return 0;
    case MessageKeyUp:
        context.keyboard.KeyUp(static_cast<int>(message.wParam));
        return 0;
    default:
        return 1; // the window system's default handling
    }
}

const char* RunResultMessage(int code)
{
    // RunFinished, RunStopped and RunQuit reach the default and give no text.
    switch (code) {
    case RunInitFailed:
        return "Initialization failed";
    case RunShutdownFailed:
        return "Uninitialization failed";
    case RunFrameError:
        return "Runtime error";
    default:
        return nullptr;
    }
}
