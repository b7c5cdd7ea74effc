// The project folder, and where the program itself lives.
#include "platform/PlatformProject.h"

#include <climits>
#include <unistd.h>

namespace {

std::string& Folder()
{
    static std::string folder;
    return folder;
}

} // namespace

void SetProjectFolder(const std::string& folder)
{
    std::string cleaned = folder;
    while (cleaned.size() > 1 && cleaned.back() == '/')
        cleaned.pop_back();
    Folder() = cleaned == "." ? std::string() : cleaned;
}

const std::string& ProjectFolder() { return Folder(); }

std::string InProject(const char* path)
{
    const std::string& folder = Folder();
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
