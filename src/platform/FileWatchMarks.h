// What the file watch of every system does once a poll has read its events:
// when events were lost every file counts as changed; files whose path must
// be followed again are aimed anew; the places of the changed files are
// handed over and their marks cleared. For the watch's own files alone
// (posix/ and windows/PlatformFileWatch.cpp), whose watch has files with
// changed and stale marks and an AimStaleFiles().
// Does not: read events, or allocate when nothing changed.
#pragma once

#include <vector>

template <class Watch> void TakeChangedFiles(Watch& watch, bool lost, std::vector<int>& changed)
{
    if (lost)
        for (auto& file : watch.files)
            file.changed = file.stale = true;
    watch.AimStaleFiles();
    for (size_t i = 0; i < watch.files.size(); ++i)
        if (watch.files[i].changed) {
            changed.push_back(static_cast<int>(i));
            watch.files[i].changed = false;
        }
}
