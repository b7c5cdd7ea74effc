// How this system writes a path: the characters that part its names, and the
// root a path may start with ("/" on POSIX; on Windows also '\', a drive
// "C:\" or "C:", and a share "\\server\share\").
// Does not: touch the disk, or resolve "." and ".." (the file system does).
// One source file per system behind this header.
#pragma once

#include <cstddef>
#include <string_view>

// Whether c parts two names of a path.
bool IsPathSeparator(char c);
// How many characters of path are its root, separators included: 0 for a
// path taken from the current folder. A path with a root is never put under
// a project's folder.
std::size_t PathRootLength(std::string_view path);

// The place of path's last separator, or npos.
inline std::size_t LastPathSeparator(std::string_view path)
{
    for (std::size_t i = path.size(); i-- > 0;)
        if (IsPathSeparator(path[i]))
            return i;
    return std::string_view::npos;
}

// The folder part of path: what comes before its last separator, its root
// when that separator belongs to the root ("/" for "/night.mp4"), "" for a
// bare name.
inline std::string_view PathFolderPart(std::string_view path)
{
    const std::size_t root = PathRootLength(path);
    const std::size_t cut = LastPathSeparator(path);
    if (cut == std::string_view::npos || cut < root)
        return path.substr(0, root);
    return path.substr(0, cut);
}

// What follows the folder part: the name itself ("" for a root).
inline std::string_view PathNamePart(std::string_view path)
{
    const std::size_t root = PathRootLength(path);
    const std::size_t cut = LastPathSeparator(path);
    if (cut == std::string_view::npos || cut < root)
        return path.substr(root);
    return path.substr(cut + 1);
}
