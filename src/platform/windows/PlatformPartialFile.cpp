// Partial files and their move into place on Windows: flushed, then moved
// over the final name by MoveFileExW, which replaces a file already there
// (rename() does not) and returns once the move is on the disk.
// Does not: keep the replaced file's ACL (the partial file has its folder's).
#include "platform/PlatformPartialFile.h"

#include "platform/PlatformPath.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsFiles.h"

#include <cerrno>
#include <cstring>

std::string PlatformPartialName(const std::string& target)
{
    const std::size_t dot = PathExtensionDot(target);
    const std::string extension = dot == std::string::npos ? std::string() : target.substr(dot);
    return target + ".partial-" +
           std::to_string(static_cast<unsigned long>(GetCurrentProcessId())) + extension;
}

PlatformPartialFile::PlatformPartialFile(const std::string& name)
{
    // A name that is not there yet (or a broken link) is made as given.
    if (!FinalPathOf(name, target))
        target = name;
    partial = PlatformPartialName(target);
}

PlatformPartialFile::~PlatformPartialFile()
{
    if (held)
        DeleteFileW(WideFromUtf8(partial).c_str());
}

bool PlatformPartialFile::CanReplace(std::string& reason) const
{
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true; // nothing there: the folder decides when the partial file is made
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        reason = std::strerror(EISDIR);
        return false;
    }
    // A file made read-only is kept, whatever its ACL says.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        reason = std::strerror(EACCES);
        return false;
    }
    // As opening it for writing would; a sharing violation is another
    // program reading it, which the move may still get past.
    const WindowsHandle file = OpenByName(target, GENERIC_WRITE, OPEN_EXISTING);
    if (!file.Valid() && GetLastError() != ERROR_SHARING_VIOLATION) {
        reason = LastWindowsError();
        return false;
    }
    return true;
}

bool PlatformPartialFile::Place(std::string& reason)
{
    // A folder made under the name meanwhile: in the words rename() has.
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    // Without the flush a crash soon after the move could leave the name on
    // a file whose contents never reached the disk.
    {
        const WindowsHandle file = OpenByName(partial, GENERIC_WRITE, OPEN_EXISTING);
        if (!file.Valid() || !FlushFileBuffers(file.Get())) {
            reason = LastWindowsError();
            return false;
        }
    }
    if (!MoveFileExW(WideFromUtf8(partial).c_str(), WideFromUtf8(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = LastWindowsError();
        return false;
    }
    held = false;
    return true;
}
