// Making a new project: the list of what it holds, each source checked
// before anything is written, then the folders, copies and texts; what was
// made is taken away again when a step fails.
#include "project/NewProject.h"

#include "platform/PlatformPath.h"
#include "platform/PlatformShellWord.h"
#include "project/NewProjectFiles.h"
#include "script/Script.h"
#include "script/ScriptHost.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A path from the program's UTF-8 text, on every system.
fs::path Utf8Path(const std::string& path) { return fs::u8path(path); }

// Collects the files a script loads, instead of loading them.
class FileListHost final : public ScriptHost {
public:
    void LineError(const char* message, int lineNumber, const char*) override
    {
        if (error.empty())
            error = "line " + std::to_string(lineNumber) + ": " + message;
    }
    void LoadImage(TextureManager*, const char*, const char* path, const LinePlace&) override
    {
        Add(path);
    }
    void LoadMusic(const char* path, const LinePlace&) override
    {
        Add(path);
        // The sections file beside the music, for the timeline picture.
        Add(PathWithExtension(path, ".txt"));
    }
    void SeekMusic(unsigned) override {}
    void SetTitle(const char*) override {}

    void Add(const std::string& path)
    {
        if (seen.insert(path).second)
            files.push_back(path);
    }

    std::vector<std::string> files; // in the order first named
    std::string error;              // the first line that did not load

private:
    std::set<std::string> seen;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// What has been made so far, newest last, so that a failure takes it away.
class Made {
public:
    void Add(const fs::path& path) { paths.push_back(path); }
    void TakeAway()
    {
        std::error_code ignored;
        for (auto it = paths.rbegin(); it != paths.rend(); ++it)
            fs::remove(*it, ignored); // a folder goes only once it is empty
        paths.clear();
    }

private:
    std::vector<fs::path> paths;
};

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder and every folder above it that is not there yet.
bool MakeFolders(const fs::path& folder, Made& made, std::string& error)
{
    // From the root, which is there ("/", or a drive that is no folder of
    // its own: "C:").
    fs::path partial = folder.root_path();
    for (const fs::path& part : folder.relative_path()) {
        partial /= part;
        std::error_code code;
        const fs::file_status status = fs::status(partial, code);
        if (fs::is_directory(status))
            continue;
        if (fs::exists(status)) {
            error = "cannot make the folder " + folder.u8string() + ": " + partial.u8string() +
                    " is a file";
            return false;
        }
        if (!fs::create_directory(partial, code)) {
            error = "cannot make the folder " + partial.u8string() + ": " + code.message();
            return false;
        }
        made.Add(partial);
    }
    return true;
}

// Writes what read gives into to, naming whichever side fails.
template <typename Read>
bool WriteFile(const std::string& to, Read read, Made& made, std::string& error)
{
    File file(std::fopen(to.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + to + ": " + std::strerror(errno);
        return false;
    }
    made.Add(Utf8Path(to));
    char buffer[65536];
    for (;;) {
        size_t n = 0;
        if (!read(buffer, sizeof buffer, n, error))
            return false;
        if (n == 0)
            break;
        if (std::fwrite(buffer, 1, n, file.get()) != n) {
            error = "cannot write " + to + ": " + std::strerror(errno);
            return false;
        }
    }
    if (std::fclose(file.release()) != 0) {
        error = "cannot write " + to + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool CopyFile(const std::string& from, const std::string& to, Made& made, std::string& error)
{
    File source(std::fopen(from.c_str(), "rb"));
    if (!source) {
        error = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    auto read = [&](char* buffer, size_t size, size_t& n, std::string& readError) {
        n = std::fread(buffer, 1, size, source.get());
        if (n == 0 && std::ferror(source.get())) {
            readError = "cannot read " + from + ": " + std::strerror(errno);
            return false;
        }
        return true;
    };
    return WriteFile(to, read, made, error);
}

bool WriteText(const std::string& to, const std::string& text, Made& made, std::string& error)
{
    size_t done = 0;
    auto read = [&](char* buffer, size_t size, size_t& n, std::string&) {
        n = text.copy(buffer, size, done);
        done += n;
        return true;
    };
    return WriteFile(to, read, made, error);
}

// The folder's own name, for the README ("mine" for mine/, ./mine or /a/mine).
std::string FolderName(const std::string& dir)
{
    std::error_code code;
    const fs::path absolute = fs::absolute(Utf8Path(dir), code).lexically_normal();
    const std::string name =
        Utf8Path(WithoutTrailingSlash(absolute.u8string())).filename().u8string();
    return name.empty() ? "." : name;
}

// The script's files and the fixed ones, by their path in a project.
bool ProjectFiles(std::vector<std::string>& files, std::string& error)
{
    FileListHost host;
    auto script = std::make_unique<Script>();
    script->SetHost(&host);
    if (!script->LoadText(StarterScript, nullptr) || !host.error.empty()) {
        error = "the new project's script does not load (" + host.error + ")";
        return false;
    }
    for (const std::string& path : FixedProjectFiles())
        host.Add(path);
    files = host.files;
    return true;
}

// The program's documentation beside the presentation that comes with it:
// docs/ in the source tree, or PREFIX/share/doc/demo/docs beside
// PREFIX/share/demo when installed. "" when neither is there.
std::string DocumentationFolder(const std::string& bundled)
{
    for (const std::string& folder : {bundled + "docs", bundled + "../doc/demo/docs"}) {
        std::error_code code;
        const fs::path found = fs::canonical(Utf8Path(folder), code);
        if (!code && fs::is_regular_file(found / "SCENES.md", code))
            return found.u8string();
    }
    return {};
}

} // namespace

int RunNewProject(const std::string& dir, const std::string& bundled, std::FILE* out,
                  std::FILE* err)
{
    assert(!dir.empty() &&
           "RunNewProject needs a folder: the command line refuses --new without one");
    const std::string folder = WithoutTrailingSlash(dir);
    auto fail = [&](const std::string& message) {
        std::fprintf(err, "demo: %s\n", message.c_str());
        return 1;
    };
    std::error_code code;
    const fs::file_status status = fs::status(Utf8Path(folder), code);
    if (fs::exists(status)) {
        if (!fs::is_directory(status))
            return fail(dir + ": a file of that name is there (--new makes a project in a new "
                              "or empty folder)");
        const bool empty = fs::is_empty(Utf8Path(folder), code);
        if (code)
            return fail(dir + ": cannot read the folder: " + code.message());
        if (!empty)
            return fail(dir + ": the folder is not empty (--new makes a project in a new or "
                              "empty folder)");
    }
    if (bundled.empty())
        return fail("--new copies its pictures, clips, model and programs from the presentation "
                    "that comes with the program, and none was found beside it");

    std::vector<std::string> files;
    std::string error;
    if (!ProjectFiles(files, error))
        return fail(error);
    const std::string source = WithoutTrailingSlash(bundled) + "/";
    for (const std::string& path : files)
        if (!fs::is_regular_file(Utf8Path(source + path), code))
            return fail("cannot read " + source + path +
                        ": no such file (the presentation that comes with the program is "
                        "incomplete)");

    Made made;
    bool ok = MakeFolders(Utf8Path(folder), made, error);
    const std::string target = folder == "/" ? folder : folder + "/";
    for (size_t i = 0; ok && i < files.size(); ++i)
        ok = MakeFolders(Utf8Path(target + files[i]).parent_path(), made, error) &&
             CopyFile(source + files[i], target + files[i], made, error);
    ok = ok && MakeFolders(Utf8Path(target + "data"), made, error) &&
         WriteText(target + "data/script.txt", StarterScript, made, error) &&
         WriteText(target + "README.md",
                   StarterReadme(FolderName(folder), DocumentationFolder(source)), made, error);
    if (!ok) {
        made.TakeAway();
        return fail(error);
    }
    std::fprintf(out,
                 "Made a new project in %s:\n"
                 "  %sdata/script.txt  the timeline, with comments: start here\n"
                 "  %sREADME.md        what to change first\n"
                 "  and %zu files under %sdata/: the music, pictures, clips, model and "
                 "programs\n"
                 "Play it while you edit its script: demo --edit %s\n",
                 folder.c_str(), target.c_str(), target.c_str(), files.size(), target.c_str(),
                 PlatformShellWord(folder).c_str());
    return 0;
}
