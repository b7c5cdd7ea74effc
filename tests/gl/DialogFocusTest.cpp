// The dialog helper works on its own X connection while SDL forks the
// process to show a message box (the child opens a display of its own and
// must never find the X library's locks taken by the helper) and while other
// programs' windows come and go.
#include "display/PlatformDialogFocus.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool) would break the test framework's headers.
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

} // namespace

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
