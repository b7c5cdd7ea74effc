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

// The folder above folder, written as the user would type it: "mine" for
// "mine/data", "" (the current folder) for "data", ".." for "" or ".",
// "../.." for "..". "/" has none: "/" again.
std::string ParentOf(const std::string& folder)
{
    const std::string name = NameOf(folder);
    if (folder == "/")
        return folder;
    if (folder.empty() || folder == ".")
        return "..";
    if (name == "..")
        return folder + "/..";
    if (name == ".")
        return ParentOf(FolderOf(folder));
    return FolderOf(folder);
}

// The folder's own name, from the file system where the path does not say
// it ("data" for "." inside mine/data).
std::string RealNameOf(const std::string& folder)
{
    const std::string name = NameOf(folder);
    if (!folder.empty() && name != "." && name != "..")
        return name;
    char resolved[PATH_MAX];
    if (!realpath(folder.empty() ? "." : folder.c_str(), resolved))
        return {};
    return NameOf(resolved);
}

bool IsRoot(const std::string& folder)
{
    char resolved[PATH_MAX];
    return !realpath(folder.empty() ? "." : folder.c_str(), resolved) ||
           std::string(resolved) == "/";
}

// A bound on the folders walked up, should a loop of links fool IsRoot.
constexpr int DeepestFolder = 256;

bool HoldsScript(const std::string& folder) { return IsFile(ProjectScript(folder)); }

// The nearest project from folder up, or false.
bool ProjectAbove(std::string folder, std::string& found)
{
    for (int depth = 0; depth < DeepestFolder; ++depth) {
        if (HoldsScript(folder)) {
            found = folder;
            return true;
        }
        if (IsRoot(folder))
            return false;
        folder = ParentOf(folder);
    }
    return false;
}

// The project a script at path is in, or false: the nearest folder above it
// that holds data/script.txt, or the one above the data/ folder the script
// sits in (a project whose own script is missing).
bool ProjectOfScript(const std::string& path, std::string& found)
{
    std::string folder = FolderOf(path);
    for (int depth = 0; depth < DeepestFolder; ++depth) {
        if (HoldsScript(folder)) {
            found = folder;
            return true;
        }
        if (RealNameOf(folder) == "data" && (depth == 0 || HoldsScript(ParentOf(folder)))) {
            found = ParentOf(folder);
            return true;
        }
        if (IsRoot(folder))
            return false;
        folder = ParentOf(folder);
    }
    return false;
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
        // A folder that holds data/ is a project even when its script is
        // missing: the run says so, as it always did.
        if (!IsFolder("data") && !ProjectAbove("", choice.folder)) {
            if (bundled.empty()) {
                choice.error = "no project here or in a folder above (a project is a folder "
                               "that holds " +
                               std::string(DefaultScriptPath) +
                               "): make one with demo --new DIR, or name one";
                return choice;
            }
            choice.folder = Trimmed(bundled);
            choice.bundled = true;
        }
        choice.folder = Trimmed(choice.folder);
        choice.scriptPath = ProjectScript(choice.folder);
        return choice;
    }
    if (IsFolder(argument)) {
        if (!ProjectAbove(Trimmed(argument), choice.folder))
            choice.error = argument + ": not a project (a project is a folder that holds " +
                           DefaultScriptPath + ")";
        choice.folder = Trimmed(choice.folder);
        choice.scriptPath = ProjectScript(choice.folder);
        return choice;
    }
    // A script file, or a name that is nothing yet: the reader says it cannot
    // open it, naming it as typed.
    choice.scriptPath = argument;
    if (!ProjectOfScript(Trimmed(argument), choice.folder) && !ProjectAbove("", choice.folder))
        choice.folder.clear();
    choice.folder = Trimmed(choice.folder);
    return choice;
}

std::string BundledProjectFolder()
{
    const std::string program = ProgramFolder();
    if (program.empty())
        return {};
    // A build folder outside its source tree knows the tree from its build.
    for (const std::string& folder :
         {program + "/../share/demo", program + "/..", std::string(DEMO_SOURCE_FOLDER)}) {
        char resolved[PATH_MAX];
        // Named without the "..", as messages show it.
        if (IsFile(folder + "/" + DefaultScriptPath) && realpath(folder.c_str(), resolved))
            return resolved;
    }
    return {};
}
