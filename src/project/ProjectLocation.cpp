// Finding the project to play.
#include "project/ProjectLocation.h"

#include "platform/PlatformPathSyntax.h"
#include "platform/PlatformProject.h"
#include "script/ScriptPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::u8path(path), error);
}

bool IsFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::u8path(path), error);
}

// Where folder leads, every link followed ("" for the current folder); false
// when it cannot be told.
bool Resolved(const std::string& folder, std::string& resolved)
{
    std::error_code error;
    const fs::path path = fs::canonical(fs::u8path(folder.empty() ? "." : folder), error);
    if (error)
        return false;
    resolved = path.u8string();
    return true;
}

// "/", "C:\": a root and nothing after it.
bool IsBareRoot(const std::string& folder)
{
    return !folder.empty() && PathRootLength(folder) == folder.size();
}

std::string Trimmed(std::string folder)
{
    const std::size_t root = std::max<std::size_t>(PathRootLength(folder), 1);
    while (folder.size() > root && IsPathSeparator(folder.back()))
        folder.pop_back();
    return folder == "." ? std::string() : folder;
}

// The folder part of path ("" for none, the root for a name in it).
std::string FolderOf(const std::string& path) { return std::string(PathFolderPart(path)); }

std::string NameOf(const std::string& path) { return std::string(PathNamePart(path)); }

// The folder above folder, written as the user would type it: "mine" for
// "mine/data", "" (the current folder) for "data", ".." for "" or ".",
// "../.." for "..". A root has none: the root again.
std::string ParentOf(const std::string& folder)
{
    const std::string name = NameOf(folder);
    if (IsBareRoot(folder))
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
    std::string resolved;
    return Resolved(folder, resolved) ? NameOf(resolved) : std::string();
}

bool IsRoot(const std::string& folder)
{
    std::string resolved;
    return !Resolved(folder, resolved) || IsBareRoot(resolved);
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
                          : (IsBareRoot(folder) ? folder : folder + "/") + DefaultScriptPath;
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
    for (const std::string& folder : {program + "/" + BundledBesideProgram(), program + "/..",
                                      std::string(DEMO_SOURCE_FOLDER)}) {
        std::string resolved;
        // Named without the "..", as messages show it.
        if (IsFile(folder + "/" + DefaultScriptPath) && Resolved(folder, resolved))
            return resolved;
    }
    return {};
}
