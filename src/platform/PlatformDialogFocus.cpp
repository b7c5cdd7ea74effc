// Focus for dialogs on a bare X server, on a connection of its own.
#include "platform/PlatformDialogFocus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>

namespace {

// SDL shows its X11 message box from a forked child, which opens a display
// of its own. A fork while the helper is inside Xlib would hand the child
// Xlib's internal locks held by a thread that no longer exists there, and
// the child would wait on them for ever. So the helper enters Xlib only
// while holding xlibUse, and fork() takes that lock first.
std::mutex xlibUse;

void LockBeforeFork() { xlibUse.lock(); }
void UnlockAfterFork() { xlibUse.unlock(); }

void GuardForks()
{
    static std::once_flag registered;
    std::call_once(registered,
                   [] { pthread_atfork(LockBeforeFork, UnlockAfterFork, UnlockAfterFork); });
}

bool WindowManagerRunning(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && count > 0;
}

// The shown top-level window titled `title`, or None.
Window FindShown(Display* display, const std::string& title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        // The title's bytes, whatever their encoding (SDL writes UTF-8).
        XTextProperty name;
        if (XGetWMName(display, children[i], &name) && name.value) {
            const std::string text(reinterpret_cast<const char*>(name.value), name.nitems);
            XWindowAttributes attributes;
            if (text == title && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name.value);
        }
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

DialogFocus::DialogFocus(const char* dialogTitle) : title(dialogTitle)
{
    if (std::getenv("DISPLAY")) {
        GuardForks();
        helper = std::thread(&DialogFocus::Watch, this);
    }
}

DialogFocus::~DialogFocus()
{
    done = true;
    if (helper.joinable())
        helper.join();
}

void DialogFocus::Watch()
{
    std::unique_lock<std::mutex> inXlib(xlibUse);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    if (!WindowManagerRunning(display)) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < giveUp) {
            const Window window = FindShown(display, title);
            if (window != None) {
                XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
                XSync(display, False);
                break;
            }
            inXlib.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            inXlib.lock();
        }
    }
    XCloseDisplay(display);
}
