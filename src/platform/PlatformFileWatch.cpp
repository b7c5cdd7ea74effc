// Saves seen through inotify.
#include "platform/PlatformFileWatch.h"

#include <cerrno>
#include <climits>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

struct PlatformFileWatch {
    int descriptor = -1;
    std::string name; // the file's name within its folder

    ~PlatformFileWatch()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
};

void PlatformFileWatchCloser::operator()(PlatformFileWatch* watch) const
{
    std::default_delete<PlatformFileWatch>()(watch);
}

PlatformFileWatchHandle PlatformWatchFile(const char* path)
{
    const std::string whole = path;
    const size_t slash = whole.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash + 1);
    PlatformFileWatchHandle watch(std::make_unique<PlatformFileWatch>().release());
    watch->name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    watch->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->descriptor < 0)
        return nullptr;
    const unsigned events = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_DELETE |
                            IN_MOVED_FROM | IN_ATTRIB;
    if (inotify_add_watch(watch->descriptor, folder.c_str(), events) < 0)
        return nullptr;
    return watch;
}

bool PlatformFileChanged(PlatformFileWatch* watch)
{
    if (!watch)
        return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(watch->descriptor, buffer, sizeof buffer);
        if (got <= 0)
            break; // EAGAIN: nothing more for now
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A full queue lost events, perhaps the file's own: it may have
            // changed.
            if ((event->mask & IN_Q_OVERFLOW) || (event->len > 0 && watch->name == event->name))
                changed = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}
