// Replacing a file on Linux: a lock file beside it, swapped in by an atomic
// exchange of names and swapped back when another save came first.
// Does not: serve other systems (each gets its own file behind the same header).
#include "platform/PlatformReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    const int fd;
};

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

Identity IdentityOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// The identity of what is under name; none (all zero) when nothing is.
Identity IdentityAt(int folder, const char* name)
{
    struct stat info {};
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 ? IdentityOf(info) : Identity{};
}

// Reads the regular file under name in folder, whole. O_NONBLOCK so that a
// pipe put there is refused instead of waited on; O_NOFOLLOW since the name
// was resolved already, and a link there now is not the file that was read.
// Empty when read, else what failed.
std::string ReadRegular(int folder, const char* name, std::string& text, struct stat& info)
{
    const Descriptor file(openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0)
        return std::strerror(errno);
    if (fstat(file.fd, &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::strerror(errno);
        if (got == 0)
            return {};
        text.append(buffer, static_cast<size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view text)
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

bool Exchange(int folder, const char* one, const char* other)
{
    return renameat2(folder, one, folder, other, RENAME_EXCHANGE) == 0;
}

ReplaceResult Refuse(std::string why) { return {ReplaceResult::Failed, std::move(why)}; }

// Where a plain rename is all the file system has: compare, then rename.
ReplaceResult CompareThenRename(int folder, const std::string& name, const std::string& lockName,
                                const std::string& path, std::string_view expected)
{
    std::string now;
    struct stat info {};
    const std::string error = ReadRegular(folder, name.c_str(), now, info);
    if (!error.empty() || now != expected) {
        unlinkat(folder, lockName.c_str(), 0);
        return {ReplaceResult::Changed,
                path + " was changed by another program while this edit was being written: " +
                    "that save is kept, and nothing was written"};
    }
    if (renameat(folder, lockName.c_str(), folder, name.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        unlinkat(folder, lockName.c_str(), 0);
        return Refuse("cannot replace " + path + ": " + why + ": nothing was written");
    }
    fsync(folder);
    return {ReplaceResult::Replaced, {}};
}

// Our file is under the name and another program's save, swapped out, is
// under lockName: exchange them back. If what comes out is not the file we
// believed was under the name, a newer save replaced it meanwhile; it goes
// back under the name in turn, and the older save it superseded is removed,
// as that save's own rename would have removed it. Only a file known to be
// ours or superseded is ever removed.
ReplaceResult PutBack(int folder, const std::string& name, const std::string& lockName,
                      const std::string& path, const std::string& lockPath, Identity ours)
{
    Identity believed = ours;
    Identity atLock = IdentityAt(folder, lockName.c_str());
    for (int round = 0; round < 8; ++round) {
        if (!Exchange(folder, lockName.c_str(), name.c_str()))
            return Refuse(path + " was saved by another program while this edit was being " +
                          "written, and that save could not be put back (" + std::strerror(errno) +
                          "): it is in " + lockPath);
        const Identity out = IdentityAt(folder, lockName.c_str());
        if (out == believed) {
            unlinkat(folder, lockName.c_str(), 0);
            fsync(folder);
            return {ReplaceResult::Changed,
                    path + " was saved by another program while this edit was being written: " +
                        "that save is kept, and nothing was written"};
        }
        believed = atLock;
        atLock = out;
    }
    return Refuse(path + " keeps being saved by another program: one of its saves is in " +
                  lockPath + ", and nothing was removed");
}

} // namespace

ReplaceResult PlatformReplaceFile(const std::string& path, std::string_view expected,
                                  std::string_view text, const std::function<void()>& beforeSwap,
                                  const std::function<void()>& afterSwap)
{
    // The file a link names is the one replaced, in its own folder, so the
    // link stays and the lock sits beside the file it guards.
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return Refuse("cannot read " + path + ": " + std::strerror(errno));
    const std::string target = resolved;
    const size_t slash = target.find_last_of('/');
    const std::string folderPath = slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = target.substr(slash + 1);
    const std::string lockName = name + ".lock";
    const std::string lockPath = target + ".lock";

    const Descriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return Refuse("cannot open the folder of " + path + ": " + std::strerror(errno));

    std::string old;
    struct stat info {};
    const std::string readError = ReadRegular(folder.fd, name.c_str(), old, info);
    if (!readError.empty())
        return Refuse("cannot read " + path + ": " + readError);
    if (old != expected)
        return {ReplaceResult::Changed,
                path + " was changed on disk since it was read: nothing was written"};

    // access() lets root write anything; a file nobody may write was made so
    // on purpose, and is refused for root too.
    if ((info.st_mode & 0222) == 0 || faccessat(folder.fd, name.c_str(), W_OK, 0) != 0)
        return Refuse(path + " is read-only: nothing was written");
    if (access(folderPath.c_str(), W_OK | X_OK) != 0)
        return Refuse(path + " is in a folder that cannot be written (" + folderPath +
                      "): nothing was written");
    // A new file under the name would part it from its other names.
    if (info.st_nlink > 1)
        return Refuse(path + " has " + std::to_string(info.st_nlink) +
                      " hard links: replacing it would part it from the others, so nothing " +
                      "was written");

    const Descriptor lock(openat(folder.fd, lockName.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock.fd < 0) {
        if (errno == EEXIST)
            return Refuse(lockPath + " exists: another write is under way, or one was " +
                          "interrupted (remove it if no other program writes " + path +
                          "); nothing was written");
        return Refuse("cannot make " + lockPath + ": " + std::strerror(errno) +
                      ": nothing was written");
    }
    // The owner first: changing it clears the set-id bits the mode then restores.
    const bool owned = fchown(lock.fd, info.st_uid, info.st_gid) == 0 || errno == EPERM;
    struct stat made {};
    if (!owned || fchmod(lock.fd, info.st_mode & 07777) != 0 || !WriteAll(lock.fd, text) ||
        fsync(lock.fd) != 0 || fstat(lock.fd, &made) != 0) {
        const std::string why = std::strerror(errno);
        unlinkat(folder.fd, lockName.c_str(), 0);
        return Refuse("cannot write " + lockPath + ": " + why + ": nothing was written");
    }
    // The lock stays open until the end, so its inode number cannot be
    // handed to another file while PutBack compares identities.
    const Identity ours = IdentityOf(made);

    if (beforeSwap)
        beforeSwap();

    if (!Exchange(folder.fd, lockName.c_str(), name.c_str())) {
        const int error = errno;
        if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
            return CompareThenRename(folder.fd, name, lockName, path, expected);
        unlinkat(folder.fd, lockName.c_str(), 0);
        if (IdentityAt(folder.fd, name.c_str()) == Identity{})
            return {ReplaceResult::Changed,
                    path + " was removed by another program: nothing was written"};
        return Refuse("cannot replace " + path + ": " + std::strerror(error) +
                      ": nothing was written");
    }
    if (afterSwap)
        afterSwap();
    // The file swapped out is whatever was under the name at the exchange:
    // the file read above, written in place or not, or another one renamed
    // over it. Anything but the text expected is another save, and goes back.
    std::string swapped;
    struct stat swappedInfo {};
    if (!ReadRegular(folder.fd, lockName.c_str(), swapped, swappedInfo).empty() ||
        swapped != expected)
        return PutBack(folder.fd, name, lockName, path, lockPath, ours);
    ReplaceResult result{ReplaceResult::Replaced, {}};
    if (unlinkat(folder.fd, lockName.c_str(), 0) != 0)
        result.why = path + " was written, but " + lockPath + " (the text before) could not " +
                     "be removed: " + std::strerror(errno);
    fsync(folder.fd);
    return result;
}
