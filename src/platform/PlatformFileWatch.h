// Noticing that a file was saved, over Linux's inotify: the file's folder is
// watched, so that an editor that writes a new file and renames it over the
// old one is seen as well as one that writes in place; a file deleted and
// made again too. Polled, never waited on.
// Does not: read the file, or tell one save from several (the caller waits
// for the saves to settle).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct PlatformFileWatch;
struct PlatformFileWatchCloser {
    void operator()(PlatformFileWatch* watch) const;
};
using PlatformFileWatchHandle = std::unique_ptr<PlatformFileWatch, PlatformFileWatchCloser>;

// Empty when the folder cannot be watched.
PlatformFileWatchHandle PlatformWatchFile(const char* path);
// Several files, each in its folder, at once; empty when a folder cannot be
// watched.
PlatformFileWatchHandle PlatformWatchFiles(const std::vector<std::string>& paths);

// Whether the file was written, replaced, made or removed since the last call;
// true also when the kernel's queue filled and events were lost, since one
// of them may have been the file's.
bool PlatformFileChanged(PlatformFileWatch* watch);
// The same for each file: changed gets the places (in the paths given) of
// those that changed, each once; every place when events were lost.
void PlatformChangedFiles(PlatformFileWatch* watch, std::vector<int>& changed);
