// A file made under a name of its own beside the file it is to become, and
// moved into that file's place in one step once it is whole: until then a
// file already at the final name stays as it was, and a process killed part
// way leaves only the partial file. Provides: the partial name, a check that
// the final name can be replaced, the move into place, removal otherwise.
// Does not: create or write the file (its owner does, at Path()). One source
// file per system behind this header: on Windows the move is MoveFileExW,
// replacing and written through, and a read-only file is not replaced.
#pragma once

#include <string>

// Where the partial file for target is made: in target's folder, so that the
// move into place is one rename on one file system, and ending in target's
// extension, for libraries that go by it. The process id keeps two runs
// apart: "night.mp4" gives "night.mp4.partial-4242.mp4".
std::string PlatformPartialName(const std::string& target);

class PlatformPartialFile {
public:
    // A symbolic link at name stays a link: the file it names is the one
    // replaced, and the partial file is made beside that file.
    explicit PlatformPartialFile(const std::string& name);
    // Removes the partial file unless it was moved into place.
    ~PlatformPartialFile();
    PlatformPartialFile(const PlatformPartialFile&) = delete;
    PlatformPartialFile& operator=(const PlatformPartialFile&) = delete;

    // Whether the file at the final name, if there is one, may be replaced:
    // false, with the system's reason, for a folder or a file this user may
    // not write, so that nothing is made that could never be moved there.
    bool CanReplace(std::string& reason) const;

    const std::string& Path() const { return partial; }
    // The file at Path() exists now: from here on it is removed unless Place
    // moves it.
    void Hold() { held = true; }
    // Puts the partial file on the disk and renames it over the final name.
    // False, with the system's reason, when that failed; the partial file
    // then goes with this object.
    bool Place(std::string& reason);

private:
    std::string target;  // the file replaced
    std::string partial; // beside it
    bool held = false;   // Path() is ours to remove
};
