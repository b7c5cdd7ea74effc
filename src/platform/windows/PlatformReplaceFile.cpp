// Replacing a file on Windows: the lock file beside it (made with CREATE_NEW,
// written, flushed), the file compared with the text expected once more, and
// then ReplaceFileW, which keeps the replaced file's attributes and ACL.
// Does not: exchange two names, which Windows cannot: the comparison and the
// replace are two steps, and the header says what falls between them.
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

bool Exists(const std::string& path)
{
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Puts the lock file's text under the name: ReplaceFileW keeps what the
// replaced file carried (attributes, ACL, creation time); where the file
// system cannot replace so, a plain move over it is the next best. 0 when
// the text is under the name, else the error, with the lock file left as it
// was unless noted.
DWORD SwapIn(const std::wstring& target, const std::wstring& lock)
{
    if (ReplaceFileW(target.c_str(), lock.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr))
        return 0;
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: // nothing was changed
        return error;
    default:
        // ERROR_UNABLE_TO_MOVE_REPLACEMENT leaves the name free and our text
        // under the lock's: the move finishes what the replace began.
        if (MoveFileExW(lock.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        return GetLastError();
    }
}

} // namespace

ReplaceResult PlatformReplaceFile(const std::string& path, std::string_view expected,
                                  std::string_view text, const std::function<void()>& beforeSwap,
                                  const std::function<void()>&)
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

    // The last look before the swap: anything but the text expected is
    // another program's save, which stays.
    std::string now;
    BY_HANDLE_FILE_INFORMATION nowInfo{};
    if (!ReadWholeFile(target, now, nowInfo).empty() || now != expected) {
        DeleteFileW(wideLock.c_str());
        if (!Exists(target))
            return {ReplaceResult::Changed,
                    path + " was removed by another program: nothing was written"};
        return {ReplaceResult::Changed,
                path + " was changed by another program while this edit was being written: " +
                    "that save is kept, and nothing was written"};
    }
    if (const DWORD error = SwapIn(wideTarget, wideLock)) {
        if (error == ERROR_FILE_NOT_FOUND) {
            DeleteFileW(wideLock.c_str());
            return {ReplaceResult::Changed,
                    path + " was removed by another program: nothing was written"};
        }
        // With the name free, the lock file holds the only copy of the new
        // text (the replace may have taken the old file away): it stays.
        if (!Exists(target))
            return RefuseReplace("cannot replace " + path + ": " + WindowsErrorText(error) +
                                 ": it is gone, and the new text is in " + lockPath);
        DeleteFileW(wideLock.c_str());
        return RefuseReplace("cannot replace " + path + ": " + WindowsErrorText(error) +
                             ": nothing was written");
    }
    return {ReplaceResult::Replaced, {}};
}
