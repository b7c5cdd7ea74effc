// Where the running program's file is, from the link Linux keeps for it.
// Does not: follow argv[0] or PATH; without /proc the folder is not known.
#include "platform/PlatformProject.h"

#include <climits>
#include <unistd.h>

std::string ProgramFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const char* BundledBesideProgram() { return "../share/demo"; }
