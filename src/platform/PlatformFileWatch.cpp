// Saves seen through inotify.
#include "platform/PlatformFileWatch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

// Notices saves by watching folders through inotify and matching each event to a file by folder
// number and name. PlatformWatchFiles opens one descriptor and records that pair for each path, in
// the order given. PlatformChangedFiles drains the descriptor and turns events into places in that
// list, and PlatformFileChanged keeps only whether any came. Both polls empty the same queue, so a
// change reported by one is not seen again by the other.
struct PlatformFileWatch {
    struct File {
        int folder = -1;  // the folder's watch
        std::string name; // the file's name within it
    };
    int descriptor = -1;
    std::vector<File> files;
    std::vector<int> scratch; // for PlatformFileChanged, kept between calls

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

PlatformFileWatchHandle PlatformWatchFiles(const std::vector<std::string>& paths)
{
    PlatformFileWatchHandle watch(std::make_unique<PlatformFileWatch>().release());
    // Non-blocking, so that the read loop in PlatformChangedFiles ends when the queue is empty
    // instead of waiting there for the next event.
    watch->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->descriptor < 0)
        return nullptr;
    const unsigned events = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_DELETE |
                            IN_MOVED_FROM | IN_ATTRIB;
    for (const std::string& whole : paths) {
        const size_t slash = whole.rfind('/');
        // The slash stays with the folder, so "/a.txt" splits into "/" and "a.txt"; a bare name is
        // watched in the current folder.
        const std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash + 1);
        // The kernel gives a folder watched twice the same number.
        const int folderWatch = inotify_add_watch(watch->descriptor, folder.c_str(), events);
        if (folderWatch < 0)
            return nullptr;
        watch->files.push_back(
            {folderWatch, slash == std::string::npos ? whole : whole.substr(slash + 1)});
    }
    return watch;
}

PlatformFileWatchHandle PlatformWatchFile(const char* path) { return PlatformWatchFiles({path}); }

void PlatformChangedFiles(PlatformFileWatch* watch, std::vector<int>& changed)
{
    changed.clear();
    if (!watch)
        return;
    bool everything = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(watch->descriptor, buffer, sizeof buffer);
        if (got <= 0)
            break; // EAGAIN: nothing more for now
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A full queue lost events, perhaps a file's own: each may have
            // changed.
            if (event->mask & IN_Q_OVERFLOW)
                everything = true;
            else if (event->len > 0)
                for (size_t i = 0; i < watch->files.size(); ++i)
                    if (watch->files[i].folder == event->wd &&
                        watch->files[i].name == event->name &&
                        std::find(changed.begin(), changed.end(), static_cast<int>(i)) ==
                            changed.end())
                        changed.push_back(static_cast<int>(i));
            // Events vary in length: len counts the name with its padding, so the next header
            // starts that far past this one.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // The list is rebuilt from empty, so places already found above do not appear twice.
    if (everything) {
        changed.clear();
        for (size_t i = 0; i < watch->files.size(); ++i)
            changed.push_back(static_cast<int>(i));
    }
}

bool PlatformFileChanged(PlatformFileWatch* watch)
{
    if (!watch)
        return false;
    PlatformChangedFiles(watch, watch->scratch);
    return !watch->scratch.empty();
}
