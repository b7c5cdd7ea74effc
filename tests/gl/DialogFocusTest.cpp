// The dialog helper works on its own X connection while SDL forks the
// process to show a message box; the child opens a display of its own and
// must never find Xlib's locks taken by the helper.
#include "platform/PlatformDialogFocus.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool) would break the test framework's headers.
#include <X11/Xlib.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
