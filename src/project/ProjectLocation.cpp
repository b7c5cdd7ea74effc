// Finding the project to play.
#include "project/ProjectLocation.h"

#include "platform/PlatformProject.h"
#include "script/ScriptPath.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Trimmed(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder == "." ? std::string() : folder;
}

// The folder part of path ("" for none, "/" for the root).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ProjectScript(const std::string& folder)
{
    return folder.empty() ? DefaultScriptPath
                          : (folder == "/" ? "/" : folder + "/") + DefaultScriptPath;
}

ProjectChoice ChooseProject(const std::string& argument, const std::string& bundled)
{
    ProjectChoice choice;
    if (argument.empty()) {
        // A folder that holds data/ is a project, even one whose script is
        // missing: the run says so, as it always did.
        if (!IsFolder("data") && !bundled.empty())
            choice.folder = Trimmed(bundled);
        choice.scriptPath = ProjectScript(choice.folder);
        return choice;
    }
    if (IsFolder(argument)) {
        choice.folder = Trimmed(argument);
        choice.scriptPath = ProjectScript(choice.folder);
        if (!IsFile(choice.scriptPath))
            choice.error = argument + ": not a project (a project is a folder that holds " +
                           DefaultScriptPath + ")";
        return choice;
    }
    // A script file, or a name that is nothing yet: the reader says it cannot
    // open it, naming it as typed.
    choice.scriptPath = argument;
    const std::string scriptFolder = FolderOf(Trimmed(argument));
    if (NameOf(scriptFolder) == "data")
        choice.folder = Trimmed(FolderOf(scriptFolder));
    return choice;
}

std::string BundledProjectFolder()
{
    const std::string program = ProgramFolder();
    if (program.empty())
        return {};
    for (const char* relative : {"/../share/demo", "/.."}) {
        const std::string folder = program + relative;
        char resolved[PATH_MAX];
        // Named without the "..", as messages show it.
        if (IsFile(folder + "/" + DefaultScriptPath) && realpath(folder.c_str(), resolved))
            return resolved;
    }
    return {};
}
