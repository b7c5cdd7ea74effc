// The project folder: a path in the project put under the folder, in the
// system's own way of writing paths.
// Does not: find where the program is (a file per system beside this one).
#include "platform/PlatformProject.h"

#include "platform/PlatformPathSyntax.h"

#include <algorithm>

ProjectFolder::ProjectFolder(const std::string& given) : folder(given)
{
    // A root keeps its separator: "/" and "C:\" stay as they are.
    const std::size_t root = std::max<std::size_t>(PathRootLength(folder), 1);
    while (folder.size() > root && IsPathSeparator(folder.back()))
        folder.pop_back();
    if (folder == ".")
        folder.clear();
}

std::string ProjectFolder::In(const char* path) const
{
    if (folder.empty() || !path || PathRootLength(path) > 0)
        return path ? path : "";
    // A bare root ("/", "C:\", or the drive-relative "C:") takes the path as is.
    return PathRootLength(folder) == folder.size() ? folder + path : folder + "/" + path;
}
