// Windows paths: '\' and '/' both part names; a root is a drive ("C:\",
// "C:"), a share ("\\server\share\"), a long-path prefix ("\\?\C:\") or a
// leading separator (the current drive's root).
// Does not: tell a drive-relative "C:name" from the drive's root: both count
// as rooted, so neither is put under a project's folder.
#include "platform/PlatformPathSyntax.h"

namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// From at, past one name and the separators after it.
std::size_t PastName(std::string_view path, std::size_t at)
{
    while (at < path.size() && !IsPathSeparator(path[at]))
        ++at;
    while (at < path.size() && IsPathSeparator(path[at]))
        ++at;
    return at;
}

std::size_t DriveRootLength(std::string_view path)
{
    if (path.size() < 2 || !IsDriveLetter(path[0]) || path[1] != ':')
        return 0;
    return path.size() > 2 && IsPathSeparator(path[2]) ? 3 : 2;
}

} // namespace

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t PathRootLength(std::string_view path)
{
    if (const std::size_t drive = DriveRootLength(path))
        return drive;
    if (path.empty() || !IsPathSeparator(path[0]))
        return 0;
    if (path.size() < 2 || !IsPathSeparator(path[1]))
        return 1;
    // "\\?\C:\..." and "\\.\C:\...": the prefix, then the drive's root.
    if (path.size() >= 4 && (path[2] == '?' || path[2] == '.') && IsPathSeparator(path[3])) {
        const std::string_view rest = path.substr(4);
        if (const std::size_t drive = DriveRootLength(rest))
            return 4 + drive;
        // "\\?\UNC\server\share\"
        if (rest.size() >= 4 && (rest.substr(0, 3) == "UNC" || rest.substr(0, 3) == "unc") &&
            IsPathSeparator(rest[3]))
            return PastName(path, PastName(path, 8));
        return 4;
    }
    // "\\server\share\"
    return PastName(path, PastName(path, 2));
}
