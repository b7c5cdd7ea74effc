// Which project a typed argument names, and where its files are read from.
#include "project/ProjectLocation.h"
#include "platform/PlatformProject.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch tree: proj/data/script.txt, proj/data/other.txt, bare/ (no
// script), loose.txt.
class ProjectLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(::testing::TempDir()) / "projects";
        fs::remove_all(root);
        fs::create_directories(root / "proj/data/png");
        // A project whose own folder is inside one named data.
        fs::create_directories(root / "data/inner/data");
        fs::create_directories(root / "data/inner/notes");
        fs::create_directories(root / "bare");
        for (const char* file :
             {"proj/data/script.txt", "proj/data/other.txt", "loose.txt",
              "data/inner/data/script.txt", "data/inner/mine.txt", "data/inner/notes/x.txt"})
            std::fclose(std::fopen((root / file).string().c_str(), "w"));
    }
    void TearDown() override { fs::remove_all(root); }
    std::string At(const char* relative) const { return (root / relative).string(); }
    fs::path root;
};

TEST_F(ProjectLocation, ArgumentsNameAFolderAndItsScript)
{
    const std::string proj = At("proj");
    const struct {
        std::string typed, folder, script;
    } cases[] = {
        {proj, proj, proj + "/data/script.txt"},
        {proj + "/", proj, proj + "/data/script.txt"},
        {proj + "/data/other.txt", proj, proj + "/data/other.txt"},
        {At("loose.txt"), "", At("loose.txt")},
        {"data/script.txt", "", "data/script.txt"},
        {"./data/script.txt", "", "./data/script.txt"},
        // Nothing there: the reader names it when it cannot open it.
        {At("nothing/here.txt"), "", At("nothing/here.txt")},
        // Nothing typed, run where data/script.txt is: the current folder.
        {"", "", "data/script.txt"},
    };
    for (const auto& c : cases) {
        const ProjectChoice choice = ChooseProject(c.typed, At("bare"));
        EXPECT_EQ(choice.error, "") << c.typed;
        EXPECT_EQ(choice.folder, c.folder) << c.typed;
        EXPECT_EQ(choice.scriptPath, c.script) << c.typed;
    }
}

TEST_F(ProjectLocation, AFolderWithoutAScriptIsRefusedByName)
{
    const ProjectChoice choice = ChooseProject(At("bare"), "");
    EXPECT_EQ(choice.error, At("bare") + ": not a project (a project is a folder that holds "
                                         "data/script.txt)");
}

// Run from inside a project, or from a folder in no project, as git is run
// inside a repository: the nearest project above, named as the user would
// type it from there.
TEST_F(ProjectLocation, TheProjectIsFoundFromInsideIt)
{
    const fs::path before = fs::current_path();
    const struct {
        const char* standing; // under the scratch tree
        std::string typed;
        std::string folder, script, error;
        bool bundled;
    } cases[] = {
        {"proj/data", "", "..", "../data/script.txt", "", false},
        {"proj/data/png", "", "../..", "../../data/script.txt", "", false},
        {"proj/data/png", ".", "../..", "../../data/script.txt", "", false},
        {"proj", "data/png", "", "data/script.txt", "", false},
        // A script takes its project from the data/ folder that holds it.
        {"proj/data", "script.txt", "..", "script.txt", "", false},
        {"proj/data", "./other.txt", "..", "./other.txt", "", false},
        {"proj/data/png", "../other.txt", "../..", "../other.txt", "", false},
        {"proj/data/png", "../../../loose.txt", "../..", "../../../loose.txt", "", false},
        // A script beside a project's data/, or in a folder of its own there,
        // is that project's, though a folder named data holds it all.
        {"data/inner", "mine.txt", "", "mine.txt", "", false},
        {"data/inner/notes", "x.txt", "..", "x.txt", "", false},
        {"proj", At("data/inner/mine.txt"), At("data/inner"), At("data/inner/mine.txt"), "", false},
        // No project here or above.
        {"bare", "", At("bare"), At("bare") + "/data/script.txt", "", true},
        {"bare", "../loose.txt", "", "../loose.txt", "", false},
        {"bare", ".", "", "data/script.txt",
         ".: not a project (a project is a folder that holds data/script.txt)", false},
    };
    for (const auto& c : cases) {
        fs::current_path(root / c.standing);
        const ProjectChoice choice = ChooseProject(c.typed, At("bare"));
        EXPECT_EQ(choice.error, c.error) << c.standing << " " << c.typed;
        EXPECT_EQ(choice.folder, c.folder) << c.standing << " " << c.typed;
        EXPECT_EQ(choice.scriptPath, c.script) << c.standing << " " << c.typed;
        EXPECT_EQ(choice.bundled, c.bundled) << c.standing << " " << c.typed;
    }
    fs::current_path(root / "bare");
    EXPECT_EQ(ChooseProject("", "").error,
              "no project here or in a folder above (a project is a folder that holds "
              "data/script.txt): make one with demo --new DIR, or name one");
    fs::current_path(before);
}

TEST_F(ProjectLocation, PathsInTheProjectAreReadFromItsFolder)
{
    const struct {
        const char* folder;
        const char* path;
        const char* read;
    } cases[] = {
        {"", "data/png/eye.png", "data/png/eye.png"},
        {".", "data/png/eye.png", "data/png/eye.png"},
        {"my proj/", "data/png/eye.png", "my proj/data/png/eye.png"},
        {"/abs", "data/cg/a.cg", "/abs/data/cg/a.cg"},
        {"/", "data/cg/a.cg", "/data/cg/a.cg"},
        {"proj", "/elsewhere/x.png", "/elsewhere/x.png"},
#ifdef _WIN32
        {"C:\\work\\proj\\", "data/cg/a.cg", "C:\\work\\proj/data/cg/a.cg"},
        {"C:\\", "data/cg/a.cg", "C:\\data/cg/a.cg"},
        {"C:", "data/cg/a.cg", "C:data/cg/a.cg"},
        {"proj", "D:\\x.png", "D:\\x.png"},
        {"proj", "\\\\server\\share\\x.png", "\\\\server\\share\\x.png"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectFolder(c.folder).In(c.path), c.read) << c.folder << " " << c.path;
    }
}

} // namespace
