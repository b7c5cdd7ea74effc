// Run loop, pump and window procedure.
#include "show/RunLoop.h"

#include "gl/GLWindow.h"
#include "platform/PlatformWindow.h"
#include "show/Globals.h"
#include "show/Keyboard.h"

namespace {

constexpr int VirtualKeyEscape = 27;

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

int RunApplication(Application& app, unsigned flags)
{
    return RunApplication(app, flags, WindowLoopHost());
}

int RunApplication(Application& app, unsigned flags, LoopHost& host)
{
    if (app.Init() != 0)
        return RunInitFailed;

    int code = 0;
    while (code == 0) {
        if (PumpMessages(host)) {
            code = RunQuit;
            break;
        }
        if ((flags & EndOnEscape) && GetKeyboard().IsKeyDown(VirtualKeyEscape)) {
            code = RunStopped;
            break;
        }
        if ((flags & EndOnAnyKey) && GetKeyboard().TakeAnyKey()) {
            code = RunStopped;
            break;
        }
        switch (app.Frame()) {
        case FrameError:
            code = RunFrameError;
            break;
        case FrameFinished:
            code = RunFinished;
            break;
        case FrameStop:
            code = RunStopped;
            break;
        default:
            break;
        }
        // The pass whose frame ends the run still presents it.
        host.Present();
    }
    if (app.Shutdown() != 0)
        return RunShutdownFailed;
    return code;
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
        GetWindow().Resize(static_cast<int>(message.lParam & 0xFFFFu),
                           static_cast<int>(message.lParam >> 16));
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
    case MessageSysCommand:
        if (message.wParam == SysCommandScreenSave || message.wParam == SysCommandMonitorPower)
            return 0;
        return 1;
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
