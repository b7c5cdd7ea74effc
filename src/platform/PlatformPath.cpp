// File-name rules.
#include "platform/PlatformPath.h"

#include "platform/PlatformPathSyntax.h"

// Finds the last dot and drops it when a separator follows, as in "a.b/c"; the other two functions
// cut the path at that position.
std::size_t PathExtensionDot(const std::string& path)
{
    const std::size_t slash = LastPathSeparator(path);
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

std::string PathExtension(const std::string& path)
{
    const std::size_t dot = PathExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string PathWithExtension(const std::string& path, const char* newExtension)
{
    const std::size_t dot = PathExtensionDot(path);
    // "night.mp4" with ".txt" gives "night.txt"; "night" gives the same.
    return (dot == std::string::npos ? path : path.substr(0, dot)) + newExtension;
}
