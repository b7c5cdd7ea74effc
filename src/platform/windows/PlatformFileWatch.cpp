// Saves seen through ReadDirectoryChangesW, a read of changes always pending
// on each folder watched, which a poll collects without waiting. The file's
// folder is watched, and the folder above it, which tells the folder's own
// removal or move; for a file reached through a link, the link's folder too;
// while a folder is missing, the nearest folder above it that is there.
// Does not: follow links one by one: a link is seen re-pointed only where it
// is the file's own name (Windows links are rare). Where a folder removed
// stays until its last handle is closed (Wine, Windows before 10), a folder
// that holds a watched one cannot be removed in one step while watched.
#include "platform/PlatformFileWatch.h"

#include "platform/FileWatchMarks.h"
#include "platform/PlatformPathSyntax.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsFiles.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

// Names made, removed or renamed, writes, and attribute changes: what a save,
// a deletion or a folder coming and going looks like from its folder.
constexpr DWORD ChangeFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                               FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;
// Room for some hundreds of changes between two polls; more is reported as
// lost, which counts as a change of every file.
constexpr DWORD ChangeBufferBytes = 32768;

// File names compare as the file system compares them: without case.
bool SameName(std::wstring_view one, std::wstring_view other)
{
    return CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(),
                                static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

bool SamePath(const std::string& one, const std::string& other)
{
    return SameName(WideFromUtf8(one), WideFromUtf8(other));
}

// The path made absolute against the current folder, "." and ".." taken out;
// links are left as they are.
std::string AbsolutePath(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return path;
    full.resize(written);
    return Utf8FromWide(full);
}

enum SpotKind {
    SpotItself, // the file's own name in its folder
    SpotLink,   // the name it was given, a link that may be re-pointed or replaced
    SpotFolder, // a watched folder's name in the folder above it
};

struct WatchPlace {
    std::string folder;
    std::string name;
    SpotKind kind;
};

} // namespace

struct PlatformFileWatch {
    // One folder held open, with a read of its changes pending.
    struct Folder {
        int id = 0;
        std::string path;
        WindowsHandle handle;
        WindowsHandle event;
        OVERLAPPED overlapped{};
        std::unique_ptr<DWORD[]> buffer{new DWORD[ChangeBufferBytes / sizeof(DWORD)]};
        bool reading = false; // a read is pending and owns overlapped and buffer

        ~Folder() { Stop(); }

        bool Start()
        {
            overlapped = OVERLAPPED{};
            overlapped.hEvent = event.Get();
            reading = ReadDirectoryChangesW(handle.Get(), buffer.get(), ChangeBufferBytes, FALSE,
                                            ChangeFilter, nullptr, &overlapped, nullptr) != 0;
            return reading;
        }

        // The pending read must end before its buffer goes.
        void Stop()
        {
            if (!reading)
                return;
            CancelIoEx(handle.Get(), &overlapped);
            DWORD bytes = 0;
            GetOverlappedResult(handle.Get(), &overlapped, &bytes, TRUE);
            reading = false;
        }
    };
    // A name looked for in a watched folder; while its folder is missing, the
    // first missing name on the way to it, looked for in the nearest folder
    // that is there.
    struct Spot {
        int folder = -1; // the watch; -1 when not even the root could be watched
        std::wstring name;
        SpotKind kind = SpotItself;
        bool reached = false; // the folder watched is the spot's own
    };
    struct File {
        std::string path;        // as given
        std::vector<Spot> spots; // the file itself first
        bool changed = false;
        bool stale = false; // where the path leads must be found again
    };
    std::vector<std::unique_ptr<Folder>> folders;
    int nextId = 0;
    std::vector<File> files;
    std::vector<int> scratch; // for PlatformFileChanged, kept between calls

    // The watch of folder, opened if it is not yet; -1 when it cannot be.
    int Watch(const std::string& path)
    {
        for (const std::unique_ptr<Folder>& folder : folders)
            if (folder->reading && SamePath(folder->path, path))
                return folder->id;
        auto folder = std::make_unique<Folder>();
        folder->handle = OpenByName(path, FILE_LIST_DIRECTORY, OPEN_EXISTING, FILE_FLAG_OVERLAPPED);
        folder->event = WindowsHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!folder->handle.Valid() || !folder->event.Valid() || !folder->Start())
            return -1; // a file of that name, not a folder, cannot be read so either
        folder->id = nextId++;
        folder->path = path;
        folders.push_back(std::move(folder));
        return folders.back()->id;
    }

    void Aim(const WatchPlace& place, Spot& spot)
    {
        spot.name = WideFromUtf8(place.name);
        spot.kind = place.kind;
        spot.reached = true;
        std::string folder = place.folder;
        for (;;) {
            spot.folder = Watch(folder);
            if (spot.folder >= 0)
                return;
            const std::string_view above = PathFolderPart(folder);
            if (above.empty() || above.size() == folder.size())
                return; // the root itself cannot be watched
            spot.name = WideFromUtf8(PathNamePart(folder));
            spot.reached = false;
            folder = std::string(above);
        }
    }

    void Aim(File& file)
    {
        std::vector<WatchPlace> places;
        std::string at = AbsolutePath(file.path);
        std::string final;
        // Through a link, the file it leads to is the one saved, and the
        // link's own name may be re-pointed.
        if (FinalPathOf(at, final) && !SamePath(final, at)) {
            places.push_back(
                {std::string(PathFolderPart(at)), std::string(PathNamePart(at)), SpotLink});
            at = final;
        }
        places.insert(places.begin(),
                      {std::string(PathFolderPart(at)), std::string(PathNamePart(at)), SpotItself});
        // A folder's own removal or move is told in the folder above it.
        const size_t named = places.size();
        for (size_t i = 0; i < named; ++i) {
            const std::string& folder = places[i].folder;
            const std::string_view above = PathFolderPart(folder);
            if (!above.empty() && above.size() < folder.size())
                places.push_back(
                    {std::string(above), std::string(PathNamePart(folder)), SpotFolder});
        }
        file.spots.resize(places.size());
        for (size_t i = 0; i < places.size(); ++i)
            Aim(places[i], file.spots[i]);
    }

    void Notice(int folder, DWORD action, std::wstring_view name)
    {
        const bool entry = action != FILE_ACTION_MODIFIED;
        for (File& file : files)
            for (const Spot& spot : file.spots) {
                if (spot.folder != folder || !SameName(spot.name, name))
                    continue;
                // A folder is written to whenever its files are: only its
                // coming, going or renaming moves the file.
                if (spot.kind == SpotFolder) {
                    file.stale = file.stale || entry || !spot.reached;
                    continue;
                }
                const bool itself = spot.kind == SpotItself && spot.reached;
                file.changed = file.changed || itself;
                // A link's or a missing folder's name changing moves the file.
                if (!itself || entry)
                    file.stale = true;
            }
    }

    void Gone(int folder)
    {
        for (File& file : files)
            for (const Spot& spot : file.spots)
                if (spot.folder == folder)
                    file.stale = true;
    }

    void Notices(const Folder& folder, DWORD bytes)
    {
        const auto* at = reinterpret_cast<const unsigned char*>(folder.buffer.get());
        constexpr DWORD head = offsetof(FILE_NOTIFY_INFORMATION, FileName);
        for (DWORD offset = 0; offset + head <= bytes;) {
            const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at + offset);
            if (offset + head + change->FileNameLength > bytes)
                break;
            Notice(folder.id, change->Action,
                   std::wstring_view(change->FileName, change->FileNameLength / sizeof(WCHAR)));
            if (change->NextEntryOffset == 0)
                break;
            offset += change->NextEntryOffset;
        }
    }

    // Every change the folder has ready, read by restarting the read until
    // none is; lost is set when the system had to drop some.
    void Collect(Folder& folder, bool& lost)
    {
        while (folder.reading) {
            DWORD bytes = 0;
            if (!GetOverlappedResult(folder.handle.Get(), &folder.overlapped, &bytes, FALSE)) {
                const DWORD error = GetLastError();
                if (error == ERROR_IO_INCOMPLETE)
                    return;
                folder.reading = false;
                if (error != ERROR_NOTIFY_ENUM_DIR) {
                    Gone(folder.id); // removed, or no longer ours to read
                    return;
                }
                lost = true;
            } else {
                folder.reading = false;
                if (bytes == 0)
                    lost = true; // more changes than the buffer holds
                else
                    Notices(folder, bytes);
            }
            if (!folder.Start())
                Gone(folder.id);
        }
    }

    // A file counts as changed when its folder is reached or left: it came
    // back, perhaps with the file, or went away with it.
    void AimStaleFiles()
    {
        bool moved = false;
        for (File& file : files)
            if (file.stale) {
                for (Spot& spot : file.spots)
                    spot.folder = -1;
                moved = true;
            }
        if (!moved)
            return;
        // Let go first: where a folder removed stays while a handle holds it,
        // only then is it gone, and seen to be.
        RemoveUnused();
        for (File& file : files) {
            if (!file.stale)
                continue;
            const bool wasReached = file.spots.front().reached;
            Aim(file);
            file.changed = file.changed || wasReached || file.spots.front().reached;
            file.stale = false;
        }
        RemoveUnused();
    }

    // A folder no spot looks in any more is closed, so that it can be
    // removed or renamed, and its changes stop coming.
    void RemoveUnused()
    {
        folders.erase(std::remove_if(folders.begin(), folders.end(),
                                     [this](const std::unique_ptr<Folder>& folder) {
                                         return !Used(folder->id);
                                     }),
                      folders.end());
    }

    bool Used(int folder) const
    {
        return std::any_of(files.begin(), files.end(), [folder](const File& file) {
            return std::any_of(file.spots.begin(), file.spots.end(),
                               [folder](const Spot& spot) { return spot.folder == folder; });
        });
    }
};

void PlatformFileWatchCloser::operator()(PlatformFileWatch* watch) const
{
    std::default_delete<PlatformFileWatch>()(watch);
}

PlatformFileWatchHandle PlatformWatchFiles(const std::vector<std::string>& paths)
{
    PlatformFileWatchHandle watch(std::make_unique<PlatformFileWatch>().release());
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
    for (const std::unique_ptr<PlatformFileWatch::Folder>& folder : watch->folders)
        watch->Collect(*folder, lost);
    TakeChangedFiles(*watch, lost, changed);
}

bool PlatformFileChanged(PlatformFileWatch* watch)
{
    if (!watch)
        return false;
    PlatformChangedFiles(watch, watch->scratch);
    return !watch->scratch.empty();
}
