// POSIX paths: '/' alone parts names, and a leading '/' is the only root.
// Does not: know Windows drives; a backslash is part of a name here.
#include "platform/PlatformPathSyntax.h"

bool IsPathSeparator(char c) { return c == '/'; }

std::size_t PathRootLength(std::string_view path)
{
    return !path.empty() && path[0] == '/' ? 1 : 0;
}
