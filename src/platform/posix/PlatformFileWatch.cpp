// Saves seen through inotify: the folders of each file and of each link on its
// path are watched, or while one is missing the nearest folder above it.
// Does not: notice a folder above a watched one being moved away: only the
// watched folder's own removal or move is told.
#include "platform/PlatformFileWatch.h"

#include "platform/FileWatchMarks.h"

#include <algorithm>
#include <climits>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One mask for every watch: the kernel keeps one watch per folder, so a
// folder waited in for a missing child and the folder of another file must
// ask for the same events.
constexpr unsigned WatchEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_DELETE |
                                 IN_MOVED_FROM | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_ONLYDIR;
// A name made, removed or renamed may now lead elsewhere: a link re-pointed,
// a file replaced by a link.
constexpr unsigned EntryEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
constexpr unsigned FolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
// The kernel's own limit on the links one path may go through.
constexpr int MostLinks = 40;

struct Place {
    std::string folder; // absolute
    std::string name;
};

// The names of path, the last first, so that the first is taken from the back.
void PushNames(const std::string& path, std::vector<std::string>& names)
{
    size_t end = path.size();
    while (end > 0) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin)
            names.push_back(path.substr(begin, end - begin));
        if (slash == std::string::npos)
            break;
        end = slash;
    }
}

// Where path leads, as realpath(3) says, except that from the first name that
// is not there the rest is kept as written (a folder not made yet still has a
// place). Each link gone through is added to links.
std::string ResolvePath(const std::string& path, std::vector<Place>& links)
{
    std::vector<std::string> names;
    PushNames(path, names);
    if (path.empty() || path[0] != '/') {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current))
            PushNames(current, names);
    }
    std::string at; // empty for the root
    bool missing = false;
    int followed = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.back());
        names.pop_back();
        if (name == ".")
            continue;
        if (name == "..") {
            at.erase(std::min(at.size(), at.rfind('/')));
            continue;
        }
        const std::string next = at + '/' + name;
        struct stat info {};
        if (!missing && lstat(next.c_str(), &info) != 0)
            missing = true;
        if (!missing && S_ISLNK(info.st_mode)) {
            char target[PATH_MAX];
            const ssize_t length = readlink(next.c_str(), target, sizeof target);
            // A loop of links, or one that cannot be read, leads nowhere.
            if (length <= 0 || length >= static_cast<ssize_t>(sizeof target) ||
                ++followed > MostLinks)
                missing = true;
            else {
                links.push_back({at.empty() ? "/" : at, name});
                const std::string to(target, static_cast<size_t>(length));
                if (to[0] == '/')
                    at.clear();
                PushNames(to, names);
                continue;
            }
        }
        at = next;
    }
    return at.empty() ? "/" : at;
}

} // namespace

struct PlatformFileWatch {
    // A name looked for in a watched folder: the file, a link on its path, or,
    // while the folder is missing, the first missing name on the way to it,
    // looked for in the nearest folder that is there.
    struct Spot {
        int folder = -1; // the watch; -1 when not even the root could be watched
        std::string name;
        bool reached = false; // the folder watched is the spot's own
    };
    struct File {
        std::string path;        // as given
        std::vector<Spot> spots; // the links on the path, then the file itself
        bool changed = false;
        bool stale = false; // where the path leads must be found again
    };
    int descriptor = -1;
    std::vector<File> files;
    std::vector<int> held;    // every watch added, so that one no spot uses is removed
    std::vector<int> scratch; // for PlatformFileChanged, kept between calls

    ~PlatformFileWatch()
    {
        if (descriptor >= 0)
            close(descriptor);
    }

    void Aim(const Place& place, Spot& spot)
    {
        spot.name = place.name;
        spot.reached = true;
        std::string folder = place.folder;
        for (;;) {
            spot.folder = inotify_add_watch(descriptor, folder.c_str(), WatchEvents);
            if (spot.folder >= 0) {
                // The kernel gives a folder watched twice the same number.
                if (std::find(held.begin(), held.end(), spot.folder) == held.end())
                    held.push_back(spot.folder);
                return;
            }
            if (folder == "/")
                return;
            const size_t slash = folder.rfind('/');
            spot.name = folder.substr(slash + 1);
            spot.reached = false;
            folder = slash == 0 ? "/" : folder.substr(0, slash);
        }
    }

    void Aim(File& file)
    {
        std::vector<Place> places;
        const std::string target = ResolvePath(file.path, places);
        const size_t slash = target.rfind('/');
        places.push_back({slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)});
        file.spots.resize(places.size());
        for (size_t i = 0; i < places.size(); ++i)
            Aim(places[i], file.spots[i]);
    }

    void Notice(const inotify_event& event)
    {
        for (File& file : files)
            for (size_t i = 0; i < file.spots.size(); ++i) {
                const Spot& spot = file.spots[i];
                if (spot.folder != event.wd)
                    continue;
                if (event.mask & FolderGone) {
                    file.stale = true;
                    continue;
                }
                if (event.len == 0 || spot.name != event.name)
                    continue;
                const bool itself = i + 1 == file.spots.size() && spot.reached;
                file.changed = file.changed || itself;
                // A link's or a missing folder's name changing moves the file.
                if (!itself || (event.mask & EntryEvents))
                    file.stale = true;
            }
    }

    // A file counts as changed when its folder is reached or left: it came
    // back, perhaps with the file, or went away with it.
    void AimStaleFiles()
    {
        bool moved = false;
        for (File& file : files) {
            if (!file.stale)
                continue;
            const bool wasReached = file.spots.back().reached;
            Aim(file);
            file.changed = file.changed || wasReached || file.spots.back().reached;
            file.stale = false;
            moved = true;
        }
        if (moved)
            RemoveUnused();
    }

    // A folder moved away is still watched where it went, and an ancestor no
    // longer waited in still sends its events: neither must come in again.
    void RemoveUnused()
    {
        for (size_t i = 0; i < held.size();) {
            const int folder = held[i];
            const bool used = std::any_of(files.begin(), files.end(), [folder](const File& file) {
                return std::any_of(file.spots.begin(), file.spots.end(),
                                   [folder](const Spot& spot) { return spot.folder == folder; });
            });
            if (used) {
                ++i;
                continue;
            }
            inotify_rm_watch(descriptor, folder); // fails harmlessly when the folder is gone
            held[i] = held.back();
            held.pop_back();
        }
    }
};

void PlatformFileWatchCloser::operator()(PlatformFileWatch* watch) const
{
    std::default_delete<PlatformFileWatch>()(watch);
}

PlatformFileWatchHandle PlatformWatchFiles(const std::vector<std::string>& paths)
{
    PlatformFileWatchHandle watch(std::make_unique<PlatformFileWatch>().release());
    watch->descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->descriptor < 0)
        return nullptr;
    watch->files.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        watch->files[i].path = paths[i];
        watch->Aim(watch->files[i]);
    }
    return watch;
}

PlatformFileWatchHandle PlatformWatchFile(const char* path) { return PlatformWatchFiles({path}); }

void PlatformChangedFiles(PlatformFileWatch* watch, std::vector<int>& changed)
{
    changed.clear();
    if (!watch)
        return;
    bool lost = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(watch->descriptor, buffer, sizeof buffer);
        if (got <= 0)
            break; // EAGAIN: nothing more for now
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A full queue lost events, perhaps a file's own or its folder's.
            if (event->mask & IN_Q_OVERFLOW)
                lost = true;
            else
                watch->Notice(*event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    TakeChangedFiles(*watch, lost, changed);
}

bool PlatformFileChanged(PlatformFileWatch* watch)
{
    if (!watch)
        return false;
    PlatformChangedFiles(watch, watch->scratch);
    return !watch->scratch.empty();
}
