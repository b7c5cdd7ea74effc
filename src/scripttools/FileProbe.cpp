// The disk behind the probe.
#include "scripttools/FileProbe.h"

#include <cstdio>

namespace {

// Answers the probe's questions from the disk, through one stateless object that DiskFileProbe
// hands to every caller.
class DiskProbe final : public FileProbe {
public:
    bool Readable(const char* path) const override
    {
        std::FILE* file = std::fopen(path, "rb");
        if (!file)
            return false;
        std::fclose(file);
        return true;
    }
    FileKind Kind(const char* path) const override { return PlatformSniffFileKind(path); }
};

} // namespace

const FileProbe& DiskFileProbe()
{
    // Static, so the reference a CheckingHost borrows outlives this call.
    static const DiskProbe probe;
    return probe;
}
