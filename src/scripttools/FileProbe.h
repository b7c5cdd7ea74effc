// How the checking host learns whether an asset file is there: it asks a
// FileProbe. DiskFileProbe() asks the disk; MemoryFileProbe answers from a
// table (for the fuzzer, which must not touch the disk for every input).
// Does not: read or decode a file (the checking host's decoding with
// DecodeAssets reads the disk whatever the probe).
#pragma once

#include "platform/PlatformFileKind.h"

class FileProbe {
public:
    // True when the file opens for reading. A folder opens too, as fopen
    // lets it on this system.
    virtual bool Readable(const char* path) const = 0;
    // What the file's first bytes say it is; FileKindUnknown when they say
    // nothing (or the probe holds no contents).
    virtual FileKind Kind(const char* path) const = 0;

protected:
    ~FileProbe() = default;
};

// fopen(path, "rb"), closed again at once.
const FileProbe& DiskFileProbe();
