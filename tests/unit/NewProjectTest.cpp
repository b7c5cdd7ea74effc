// demo --new: what it refuses, what a failed write leaves (nothing), and a
// made project that checks cleanly and holds every file the scenes read.
#include "project/NewProject.h"
#include "platform/PlatformProject.h"
#include "project/ProjectLocation.h"
#include "script/SceneDescription.h"
#include "scripttools/MusicSections.h"
#include "scripttools/ScriptTools.h"
#include "unit/StreamText.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;

struct MadeOrRefused {
    int status = -1;
    std::string out, err;
};

// Scratch space, and the presentation that comes with the program: the
// source tree the tests run in, with its generated data/.
class NewProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(::testing::TempDir()) / "new-projects";
        fs::remove_all(root);
        fs::create_directories(root);
        bundled = fs::current_path().string();
    }
    void TearDown() override { fs::remove_all(root); }
    std::string At(const char* relative) const { return (root / relative).string(); }
    static MadeOrRefused Make(const std::string& dir, const std::string& from)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        MadeOrRefused result;
        result.status = RunNewProject(dir, from, out, err);
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        std::fclose(out);
        std::fclose(err);
        return result;
    }
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
    fs::path root;
    std::string bundled;
};

TEST_F(NewProject, RefusesWithOneLineAndLeavesThingsAsTheyWere)
{
    // A presentation that has its script but none of its material.
    fs::create_directories(At("bare/data"));
    Touch(At("bare/data/script.txt"));
    fs::create_directories(At("full"));
    Touch(At("full/keep.txt"));
    Touch(At("file"));
    const struct {
        const char* dir;
        std::string from; // the presentation to copy from, "" for none
        std::string message;
        bool leftThere; // the folder is there afterwards (as it was before)
    } cases[] = {
        {"full", bundled, At("full") + ": the folder is not empty", true},
        {"file", bundled, At("file") + ": a file of that name is there", true},
        {"mine", "", "none was found", false},
        {"mine", At("bare"), "cannot read " + At("bare") + "/data/png/particle.png: no such file",
         false},
        {"file/mine", bundled, "cannot make the folder " + At("file/mine"), false},
    };
    for (const auto& c : cases) {
        const MadeOrRefused result = Make(At(c.dir), c.from);
        EXPECT_EQ(result.status, 1) << c.dir;
        EXPECT_EQ(result.out, "") << c.dir;
        EXPECT_EQ(result.err.rfind("demo: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_EQ(fs::exists(At(c.dir)), c.leftThere) << c.dir;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(At("full")), fs::directory_iterator()), 1);
}

TEST_F(NewProject, AWriteThatFailsNamesTheFileAndTakesAwayWhatWasMade)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on the size of the files a process writes";
#else
    // Files may grow to 64 KB only, as on a full disk: a larger picture
    // cannot be written.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const MadeOrRefused result = Make(At("a/b/mine"), bundled);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("demo: cannot write " + At("a/b/mine") + "/data/", 0), 0u)
        << result.err;
    EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
    // The folders it made on the way are gone too; the one that was there stays.
    EXPECT_FALSE(fs::exists(At("a")));
    EXPECT_TRUE(fs::exists(root));
#endif
}

TEST_F(NewProject, AMadeProjectChecksCleanlyAndHoldsWhatTheScenesRead)
{
    fs::create_directories(At("empty"));
    const struct {
        const char* dir;
        const char* typed; // as the user gives it
    } cases[] = {{"mine", "mine"}, {"empty", "empty/"}, {"deep/er/mine", "deep/er/mine"}};
    for (const auto& c : cases) {
        const std::string dir = At(c.dir);
        const MadeOrRefused result = Make((root / c.typed).string(), bundled);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find("demo --edit " + dir + "\n"), std::string::npos) << result.out;
        EXPECT_TRUE(fs::is_regular_file(dir + "/data/script.txt")) << c.dir;
    }

    // The first one in full: the checker finds nothing wrong (every file its
    // script loads is there and decodes), and it plays from another folder.
    const std::string dir = At("mine");
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunCheck(ProjectScript(dir).c_str(), err, false, ProjectFolder(dir)), 0)
        << ReadAll(err);
    std::fclose(err);

    // Files the scenes read at start whatever the script says.
    for (int scene = 0; scene < SceneCount; ++scene)
        for (const char* path : DescribeScene(scene).files)
            EXPECT_TRUE(fs::is_regular_file(dir + "/" + path)) << path;
    EXPECT_TRUE(fs::is_regular_file(dir + "/data/3ds/atom.png"));
    EXPECT_TRUE(fs::is_regular_file(dir + "/" + LoadingPicturePath));

    // The timeline picture finds the music's sections beside it.
    const MusicSections sections = ReadMusicSections(dir + "/data/music/starter.ogg", 2000, 32000);
    EXPECT_FALSE(sections.list.empty()) << sections.note;

    // The README's commands name the folder as typed from the one above it.
    std::ifstream readme(dir + "/README.md");
    const std::string text((std::istreambuf_iterator<char>(readme)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("demo --check mine "), std::string::npos);
    EXPECT_EQ(text.find("NAME"), std::string::npos);
    // and points at the program's documentation where it is.
    EXPECT_NE(text.find("both in " + fs::canonical(bundled + "/docs").string() + "/."),
              std::string::npos)
        << text;

    // A second run into the same folder is refused and changes nothing.
    const auto written = fs::last_write_time(dir + "/data/script.txt");
    EXPECT_EQ(Make(dir, bundled).status, 1);
    EXPECT_EQ(fs::last_write_time(dir + "/data/script.txt"), written);
}

} // namespace
