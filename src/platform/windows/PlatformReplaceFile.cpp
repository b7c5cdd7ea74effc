// Replacing a file on Windows: the lock file beside it (made with CREATE_NEW,
// written, flushed), then ReplaceFileW, which moves the file under the name
// aside and keeps its attributes and ACL on ours. What went aside is compared
// with the text expected, and goes back if it is another program's save.
// Does not: exchange two names, which Windows cannot: putting a save back
// is a check of the name and a move, and the header says what falls between.
#include "platform/PlatformReplaceFile.h"

#include "platform/PlatformPathSyntax.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsFiles.h"

#include <algorithm>

namespace {

ReplaceResult RefuseReplace(std::string why) { return {ReplaceResult::Failed, std::move(why)}; }

// Reads the regular file at path, whole. A link there now is not the file
// that was resolved, so it is opened as itself and refused. Empty when read,
// else what failed.
std::string ReadWholeFile(const std::string& path, std::string& text,
                          BY_HANDLE_FILE_INFORMATION& info)
{
    const WindowsHandle file =
        OpenByName(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file.Valid())
        return LastWindowsError();
    if (!GetFileInformationByHandle(file.Get(), &info))
        return LastWindowsError();
    if (GetFileType(file.Get()) != FILE_TYPE_DISK ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return "not a regular file";
    text.clear();
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr))
            return LastWindowsError();
        if (got == 0)
            return {};
        text.append(buffer, got);
    }
}

bool WriteWhole(HANDLE file, std::string_view text)
{
    size_t written = 0;
    while (written < text.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(file, text.data() + written, chunk, &put, nullptr) || put == 0)
            return false;
        written += put;
    }
    return true;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// With the old file aside, the lock file takes the name, unless another save
// was renamed over it meanwhile (ERROR_ALREADY_EXISTS). If the name stays
// free, the old file goes back under it.
DWORD MoveIn(const std::wstring& target, const std::wstring& lock, const std::wstring& aside)
{
    if (MoveFileExW(lock.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = GetLastError();
    if (Exists(target))
        return ERROR_ALREADY_EXISTS;
    MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    return error;
}

// The file under the name goes aside (NAME.lock.old) and the lock file takes
// its place: ReplaceFileW keeps what the replaced file carried (attributes,
// ACL, creation time); where the file system cannot replace so, two plain
// moves do the same. Neither move overwrites a name: a save renamed over the
// name between the two keeps it. 0 when our text is under the name and what
// was there is aside, else the error: ERROR_FILE_NOT_FOUND when there was
// nothing to move aside, ERROR_ALREADY_EXISTS when the name was taken after
// the old file went aside (which stays aside, with our text in the lock
// file); for any other error the old file is under the name again, or (if
// it could not be moved back) aside.
DWORD SwapIn(const std::wstring& target, const std::wstring& lock, const std::wstring& aside)
{
    if (ReplaceFileW(target.c_str(), lock.c_str(), aside.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr))
        return 0;
    DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        return MoveIn(target, lock, aside); // the old file is aside
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ERROR_FILE_NOT_FOUND;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        return error; // nothing was moved
    default:
        break;
    }
    if (!MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        return error == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : error;
    }
    return MoveIn(target, lock, aside);
}

// Our text is under the name and another program's save, which landed while
// the edit was written, is aside: it goes back under the name. If the name no
// longer holds our text, a newer save replaced ours meanwhile; it stays, and
// the older save aside is removed, as that save's own rename would have
// removed it.
ReplaceResult PutBack(const std::string& target, const std::wstring& wideTarget,
                      const std::wstring& aside, std::string_view text, const std::string& path,
                      const std::string& asidePath)
{
    const std::string kept = path + " was saved by another program while this edit was being " +
                             "written: that save is kept, and nothing was written";
    std::string now;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!ReadWholeFile(target, now, info).empty() || now != text) {
        DeleteFileW(aside.c_str());
        return {ReplaceResult::Changed, kept};
    }
    if (!MoveFileExW(aside.c_str(), wideTarget.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return RefuseReplace(path + " was saved by another program while this edit was being " +
                             "written, and that save could not be put back (" + LastWindowsError() +
                             "): it is in " + asidePath);
    return {ReplaceResult::Changed, kept};
}

} // namespace

ReplaceResult PlatformReplaceFile(const std::string& path, std::string_view expected,
                                  std::string_view text, const std::function<void()>& beforeSwap,
                                  const std::function<void()>& afterSwap)
{
    // The file a link names is the one replaced, in its own folder, so the
    // link stays and the lock sits beside the file it guards.
    std::string target;
    if (!FinalPathOf(path, target))
        return RefuseReplace("cannot read " + path + ": " + LastWindowsError());
    const std::string folderPath(PathFolderPart(target));
    const std::string lockPath = target + ".lock";
    const std::wstring wideTarget = WideFromUtf8(target);
    const std::wstring wideLock = WideFromUtf8(lockPath);
    // Where the file under the name goes while ours takes its place.
    const std::string asidePath = lockPath + ".old";
    const std::wstring wideAside = WideFromUtf8(asidePath);

    std::string old;
    BY_HANDLE_FILE_INFORMATION info{};
    const std::string readError = ReadWholeFile(target, old, info);
    if (!readError.empty())
        return RefuseReplace("cannot read " + path + ": " + readError);
    if (old != expected)
        return {ReplaceResult::Changed,
                path + " was changed on disk since it was read: nothing was written"};

    // The read-only attribute is the author's word, whatever the ACL allows.
    bool writable = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    if (writable) {
        const WindowsHandle probe = OpenByName(target, FILE_WRITE_DATA, OPEN_EXISTING);
        writable = probe.Valid() || GetLastError() != ERROR_ACCESS_DENIED;
    }
    if (!writable)
        return RefuseReplace(path + " is read-only: nothing was written");
    // A new file under the name would part it from its other names.
    if (info.nNumberOfLinks > 1)
        return RefuseReplace(path + " has " + std::to_string(info.nNumberOfLinks) +
                             " hard links: replacing it would part it from the others, so " +
                             "nothing was written");

    if (Exists(wideAside))
        return RefuseReplace(asidePath + " exists: a write of " + path + " was interrupted, " +
                             "and it holds the text from before that write (remove it once " +
                             "it is not needed); nothing was written");
    {
        // Not shared while it is written: no other program reads half of it.
        WindowsHandle lock(CreateFileW(wideLock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!lock.Valid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                return RefuseReplace(lockPath + " exists: another write is under way, or one " +
                                     "was interrupted (remove it if no other program writes " +
                                     path + "); nothing was written");
            if (error == ERROR_ACCESS_DENIED)
                return RefuseReplace(path + " is in a folder that cannot be written (" +
                                     folderPath + "): nothing was written");
            return RefuseReplace("cannot make " + lockPath + ": " + WindowsErrorText(error) +
                                 ": nothing was written");
        }
        if (!WriteWhole(lock.Get(), text) || !FlushFileBuffers(lock.Get())) {
            const std::string why = LastWindowsError();
            lock.Close();
            DeleteFileW(wideLock.c_str());
            return RefuseReplace("cannot write " + lockPath + ": " + why + ": nothing was written");
        }
        // Closed before the swap, which opens it itself; its name, not the
        // handle, is what keeps another writer out.
    }

    if (beforeSwap)
        beforeSwap();

    if (const DWORD error = SwapIn(wideTarget, wideLock, wideAside)) {
        if (error == ERROR_ALREADY_EXISTS) {
            // Another save was renamed over the name in the moment it was
            // free: it is the newest, and what went aside is older.
            DeleteFileW(wideLock.c_str());
            DeleteFileW(wideAside.c_str());
            return {ReplaceResult::Changed,
                    path + " was saved by another program while this edit was being written: " +
                        "that save is kept, and nothing was written"};
        }
        DeleteFileW(wideLock.c_str());
        if (error == ERROR_FILE_NOT_FOUND)
            return {ReplaceResult::Changed,
                    path + " was removed by another program: nothing was written"};
        if (Exists(wideAside))
            return RefuseReplace("cannot replace " + path + ": " + WindowsErrorText(error) +
                                 ": nothing was written, and the text before is in " + asidePath);
        return RefuseReplace("cannot replace " + path + ": " + WindowsErrorText(error) +
                             ": nothing was written");
    }
    if (afterSwap)
        afterSwap();
    // What went aside is whatever was under the name at the swap: the file
    // read above, written in place or not, or another one renamed over it.
    // Anything but the text expected is another save, and goes back.
    std::string swapped;
    BY_HANDLE_FILE_INFORMATION swappedInfo{};
    if (!ReadWholeFile(asidePath, swapped, swappedInfo).empty() || swapped != expected)
        return PutBack(target, wideTarget, wideAside, text, path, asidePath);
    ReplaceResult result{ReplaceResult::Replaced, {}};
    if (!DeleteFileW(wideAside.c_str()))
        result.why = path + " was written, but " + asidePath + " (the text before) could not " +
                     "be removed: " + LastWindowsError();
    return result;
}
