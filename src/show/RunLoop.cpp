// Run loop, pump and window procedure.
#include "show/RunLoop.h"

#include "display/PlatformWindow.h"
#include "gl/GLWindow.h"
#include "show/Globals.h"
#include "show/Keyboard.h"

namespace {

class WindowHost final : public LoopHost {
public:
    bool TakeMessage(Message& message) override { return PlatformTakeMessage(message); }
    void PostQuit() override { PlatformPostQuit(); }
    void Present() override { GetWindow().SwapBuffers(); }
};

} // namespace

LoopHost& WindowLoopHost()
{
    static WindowHost host;
    return host;
}

RunResult RunApplication(Application& app, unsigned flags)
{
    return RunApplication(app, flags, WindowLoopHost());
}

RunResult RunApplication(Application& app, unsigned flags, LoopHost& host)
{
    if (app.Init() != 0)
        return RunInitFailed;

    RunResult result = RunFinished;
    for (bool running = true; running;) {
        if (PumpMessages(host)) {
            result = RunQuit;
            break;
        }
        if ((flags & EndOnEscape) && GetKeyboard().IsKeyDown(VirtualKeyEscape)) {
            result = RunStopped;
            break;
        }
        if ((flags & EndOnAnyKey) && GetKeyboard().TakeAnyKey()) {
            result = RunStopped;
            break;
        }
        switch (app.Frame()) {
        case FrameError:
            result = RunFrameError;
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
    if (app.Shutdown() != 0)
        return RunShutdownFailed;
    return result;
}

bool PumpMessages(LoopHost& host)
{
    bool quit = false;
    Message message;
    while (host.TakeMessage(message)) {
        if (message.kind == MessageQuit)
            quit = true;
        WindowProc(message, host);
    }
    return quit;
}

long WindowProc(const Message& message, LoopHost& host)
{
    switch (message.kind) {
    case MessageSize:
        GetWindow().Resize(message.width, message.height);
        return 0;
    case MessageClose:
        // The window stays until the process ends; only the run ends here.
        host.PostQuit();
        return 0;
    case MessageKeyDown:
        GetKeyboard().KeyDown(static_cast<int>(message.wParam));
        return 0;
    case MessageKeyUp:
        GetKeyboard().KeyUp(static_cast<int>(message.wParam));
        return 0;
    default:
        return 1; // the window system's default handling
    }
}

const char* RunResultMessage(int code)
{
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
