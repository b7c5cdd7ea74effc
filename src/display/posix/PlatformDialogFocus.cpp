// Focus for dialogs on a bare X server, on a connection of its own, and
// SDL's own X11 box chosen for them.
// Does not: move the focus where a window manager runs.
#include "display/PlatformDialogFocus.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <xcb/xcb.h>

namespace {

constexpr xcb_window_t NoWindow = XCB_WINDOW_NONE;

// SDL shows its X11 message box from a forked child, which opens a display
// of its own. A fork while the helper is inside the X library would hand the
// child locks held by a thread that no longer exists there, and the child
// would wait on them for ever. So the helper enters the X library only while
// holding xUse, and fork() takes that lock first.
std::mutex xUse;

void LockBeforeFork() { xUse.lock(); }
void UnlockAfterFork() { xUse.unlock(); }

void GuardForks()
{
    static std::once_flag registered;
    std::call_once(registered,
                   [] { pthread_atfork(LockBeforeFork, UnlockAfterFork, UnlockAfterFork); });
}

// The helper speaks XCB rather than Xlib: other clients' windows come and go
// while it looks at them, and with XCB a window that vanished is an error
// reply to ignore, where Xlib's default error handler would end the process.
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyFree>;

xcb_window_t RootWindow(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data->root : NoWindow;
}

bool WindowManagerRunning(xcb_connection_t* connection, xcb_window_t root)
{
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return property && xcb_get_property_value_length(property.get()) >= 4;
}

bool IsShown(xcb_connection_t* connection, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool HasTitle(xcb_connection_t* connection, xcb_window_t window, const std::string& title)
{
    // The title's bytes, whatever their encoding (SDL writes UTF-8).
    const uint32_t words = static_cast<uint32_t>(title.size() / 4 + 1);
    Reply<xcb_get_property_reply_t> name(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                               nullptr));
    if (!name)
        return false;
    const int length = xcb_get_property_value_length(name.get());
    return name->bytes_after == 0 && length == static_cast<int>(title.size()) &&
           std::memcmp(xcb_get_property_value(name.get()), title.data(), title.size()) == 0;
}

// The shown top-level window titled `title`, or NoWindow.
xcb_window_t FindShown(xcb_connection_t* connection, xcb_window_t root, const std::string& title)
{
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return NoWindow;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        if (HasTitle(connection, children[i], title) && IsShown(connection, children[i]))
            return children[i];
    }
    return NoWindow;
}

} // namespace

void PlatformPrepareDialogDisplay()
{
    // SDL tries an external dialog program first unless the X11 driver is
    // named; where X11 is there, its own box needs nothing else installed.
    const bool x11 = SDL_getenv("DISPLAY") != nullptr;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (x11 && !(driver && *driver))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // SDL shows the box from a child process with a connection of its own.
    // When that connection closes before any window exists, the X server can
    // be left without a single client, and a server that resets then (Xvfb
    // and a bare Xorg do) drops the connection the window opens next. So the
    // video layer connects first and stays connected for the rest of the run
    // (this adds no window; the window layer shares the same connection).
    if (x11 && !SDL_WasInit(SDL_INIT_VIDEO))
        SDL_InitSubSystem(SDL_INIT_VIDEO);
}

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
    std::unique_lock<std::mutex> inX(xUse);
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    const xcb_window_t root =
        xcb_connection_has_error(connection) ? NoWindow : RootWindow(connection, screenNumber);
    if (root != NoWindow && !WindowManagerRunning(connection, root)) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < giveUp) {
            const xcb_window_t window = FindShown(connection, root, title);
            if (window != NoWindow) {
                xcb_generic_error_t* error = xcb_request_check(
                    connection,
                    xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window,
                                                XCB_CURRENT_TIME));
                std::free(error);
                break;
            }
            inX.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            inX.lock();
        }
    }
    xcb_disconnect(connection);
}
