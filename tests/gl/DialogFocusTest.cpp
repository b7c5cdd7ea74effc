// The dialog helper works on its own X connection while SDL forks the
// process to show a message box (the child opens a display of its own and
// must never find the X library's locks taken by the helper) and while other
// programs' windows come and go.
#include "display/PlatformDialogFocus.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool) would break the test framework's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Waits for the child; true when it exited with status 0.
bool ExitedCleanly(pid_t child)
{
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Forks a child that opens and closes a display, as SDL's message box child
// does; true when it did so within a few seconds.
bool ChildOpensDisplay()
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        Display* display = XOpenDisplay(nullptr);
        if (display)
            XCloseDisplay(display);
        _exit(display ? 0 : 2);
    }
    return ExitedCleanly(child);
}

// Forks a child that keeps creating and destroying top-level windows for
// the given time, as other programs on a desktop do.
pid_t StartWindowChurn(int milliseconds)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            _exit(2);
        const Window root = DefaultRootWindow(display);
        // A ring of windows, each living for a few milliseconds.
        Window ring[50] = {};
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (unsigned next = 0; std::chrono::steady_clock::now() < end; ++next) {
            Window& slot = ring[next % 50];
            if (slot)
                XDestroyWindow(display, slot);
            slot = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
            XStoreName(display, slot, "churn");
            XMapWindow(display, slot);
            XFlush(display);
            usleep(100);
        }
        XCloseDisplay(display);
        _exit(0);
    }
    return child;
}

// True when a window manager announces itself on the root window: the
// helper leaves focus to it then.
bool WindowManagerAnnounced(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &items, &after, &value);
    if (value)
        XFree(value);
    return items > 0;
}

Window ShownWindow(Display* display, const char* title, bool shown)
{
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
    XStoreName(display, window, title);
    if (shown)
        XMapWindow(display, window);
    XSync(display, False);
    return window;
}

} // namespace

TEST(DialogFocus, GivesTheFocusToTheWindowWithItsTitleOnceShown)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no display: run under xvfb-run";
    if (WindowManagerAnnounced(display)) {
        XCloseDisplay(display);
        GTEST_SKIP() << "a window manager gives the focus here";
    }
    // The focus goes back where it was: the other tests' window may need it.
    Window before = None;
    int revertBefore = RevertToPointerRoot;
    XGetInputFocus(display, &before, &revertBefore);
    // A title that only starts like the dialog's, shown, and the dialog
    // itself, hidden until the helper has looked a few times.
    const Window other = ShownWindow(display, "Save changes? (not this one)", true);
    const Window dialog = ShownWindow(display, "Save changes?", false);
    Window focused = None;
    {
        DialogFocus focus("Save changes?");
        usleep(100 * 1000);
        XMapWindow(display, dialog);
        XSync(display, False);
        // Generous for a busy machine: the helper looks every 20 ms.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int revert = 0;
        while (focused != dialog && std::chrono::steady_clock::now() < end) {
            usleep(10 * 1000);
            XGetInputFocus(display, &focused, &revert);
        }
    }
    EXPECT_EQ(focused, dialog);
    XDestroyWindow(display, dialog);
    XDestroyWindow(display, other);
    XSetInputFocus(display, before, revertBefore, CurrentTime);
    XCloseDisplay(display);
}

TEST(DialogFocus, ForkedChildOpensItsDisplayWhileTheHelperStarts)
{
    // The helper opens its connection the moment it starts: fork at moments
    // spread over that start, many times over, to meet it inside Xlib.
    for (int attempt = 0; attempt < 200; ++attempt) {
        DialogFocus focus("A dialog that never appears");
        usleep(static_cast<useconds_t>(attempt % 40) * 50);
        ASSERT_TRUE(ChildOpensDisplay()) << "attempt " << attempt;
    }
}

TEST(DialogFocus, WindowsVanishingUnderTheHelperDoNotEndTheProgram)
{
    // The helper looks at every top-level window while others destroy theirs;
    // a window gone between two of its requests must not be fatal.
    const pid_t churn = StartWindowChurn(1500);
    ASSERT_GT(churn, 0);
    {
        DialogFocus focus("A dialog that never appears");
        usleep(1500 * 1000);
    }
    EXPECT_TRUE(ExitedCleanly(churn));
}
