// Partial files and their move into place, over POSIX rename.
#include "platform/PlatformPartialFile.h"

#include "platform/PlatformPath.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's own sentence for the last failed call.
std::string LastError() { return std::strerror(errno); }

// Forces what was written to fd onto the disk; false with errno set.
bool Sync(const char* path, int flags)
{
    const int fd = open(path, flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string PlatformPartialName(const std::string& target)
{
    const std::size_t dot = PathExtensionDot(target);
    const std::string extension = dot == std::string::npos ? std::string() : target.substr(dot);
    return target + ".partial-" + std::to_string(static_cast<long>(getpid())) + extension;
}

PlatformPartialFile::PlatformPartialFile(const std::string& name)
{
    // A name that is not there yet (or a broken link) is made as given.
    char resolved[PATH_MAX];
    target = realpath(name.c_str(), resolved) ? resolved : name;
    partial = PlatformPartialName(target);
}

PlatformPartialFile::~PlatformPartialFile()
{
    if (held)
        std::remove(partial.c_str());
}

bool PlatformPartialFile::CanReplace(std::string& reason) const
{
    struct stat info {};
    if (stat(target.c_str(), &info) != 0)
        return true; // nothing there: the folder decides when the partial file is made
    if (S_ISDIR(info.st_mode)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    // As opening it for writing would: a file made read-only is kept.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        reason = LastError();
        return false;
    }
    return true;
}

bool PlatformPartialFile::Place(std::string& reason)
{
    // Without the flush a crash soon after the rename could leave the name
    // on a file whose contents never reached the disk.
    if (!Sync(partial.c_str(), O_RDONLY) || std::rename(partial.c_str(), target.c_str()) != 0) {
        reason = LastError();
        return false;
    }
    held = false;
    // The rename itself lives in the folder; the file is whole either way.
    Sync(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    return true;
}
