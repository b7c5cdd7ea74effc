// A file probe that answers from a fixed list of paths instead of the disk:
// a path is readable when it is in the list, spelled exactly so.
// Does not: hold contents (so it knows no file's kind), look at the disk, or make the paths
// relative to anything (no folder, no "./" or ".." rule).
#pragma once

#include "scripttools/FileProbe.h"

#include <initializer_list>
#include <string>
#include <vector>

class MemoryFileProbe final : public FileProbe {
public:
    MemoryFileProbe(std::initializer_list<const char*> paths);

    bool Readable(const char* path) const override;
    FileKind Kind(const char*) const override { return FileKindUnknown; }

private:
    std::vector<std::string> paths;
};
