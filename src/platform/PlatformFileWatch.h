// Noticing that a file was saved: the file's folder is watched, so that an
// editor that writes a new file and renames it over the old one is seen as
// well as one that writes in place; a file deleted and made again too. A path
// through symbolic links is watched at each link (it may be re-pointed) and at
// the file it leads to; a folder that is missing, or is removed or moved away,
// is waited for until it is there again. Polled, never waited on.
// Does not: read the file, or tell one save from several (the caller waits
// for the saves to settle). One source file per system behind this header.
// On Windows each folder watched is held open: a folder above a watched one
// cannot be renamed meanwhile, and a link is followed where it is the file's
// own name or its folder (links are rare there).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct PlatformFileWatch;
struct PlatformFileWatchCloser {
    void operator()(PlatformFileWatch* watch) const;
};
using PlatformFileWatchHandle = std::unique_ptr<PlatformFileWatch, PlatformFileWatchCloser>;

// Empty only when the system's watching cannot start; a file whose folder
// cannot be watched yet is watched from the nearest folder above it that can.
PlatformFileWatchHandle PlatformWatchFile(const char* path);
// Several files, each in its folder, at once; one file's folder missing does
// not keep the others from being watched.
PlatformFileWatchHandle PlatformWatchFiles(const std::vector<std::string>& paths);

// Whether the file was written, replaced, made or removed since the last call,
// or a link on its path was re-pointed, or its folder went away or came back
// (it may have come back with the file); true also when the system's queue
// filled and events were lost, since one of them may have been the file's.
bool PlatformFileChanged(PlatformFileWatch* watch);
// The same for each file: changed gets the places (in the paths given) of
// those that changed, each once, in order; every place when events were lost.
// A poll that sees nothing allocates nothing.
void PlatformChangedFiles(PlatformFileWatch* watch, std::vector<int>& changed);
