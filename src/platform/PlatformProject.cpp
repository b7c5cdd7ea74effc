// The project folder, and where the program itself lives.
#include "platform/PlatformProject.h"

#include <climits>
#include <unistd.h>

ProjectFolder::ProjectFolder(const std::string& given) : folder(given)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder == ".")
        folder.clear();
}

std::string ProjectFolder::In(const char* path) const
{
    if (folder.empty() || !path || path[0] == '/')
        return path ? path : "";
    return folder == "/" ? "/" + std::string(path) : folder + "/" + path;
}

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
