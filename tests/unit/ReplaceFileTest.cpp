// Replacing a script beside another editor: a save that lands while the edit
// is written is kept byte for byte, files that must not be replaced are
// refused untouched, and a link, the mode and the owner survive a write.
#include "platform/PlatformReplaceFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr const char* Before = "=0 Set scene.0.RUN\r\n";
constexpr const char* After = "=3840 Set scene.0.RUN\r\n";
constexpr const char* Theirs = "=0 Set scene.0.RUN\r\n// saved elsewhere\r\n";

void Save(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifndef _WIN32
// Which file is under the name, and its mode and owner: POSIX's alone.
struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}
#endif

// Everything in folder writable again, so that it can be removed (Windows
// will not delete a read-only file).
void MakeWritable(const std::string& folder)
{
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
}

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("replace");
        ASSERT_FALSE(folder.empty());
        path = folder + "/script.txt";
        Save(path, Before);
    }
    void TearDown() override
    {
        MakeWritable(folder);
        fs::remove_all(folder);
    }
    // Every name in the folder, with the bytes of those that are files.
    std::map<std::string, std::string> Folder() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] =
                entry.is_regular_file() ? Load(entry.path().string()) : "(not a file)";
        return files;
    }

    std::string folder, path;
};

TEST_F(ReplaceFileTest, ReplacesKeepingModeAndOwner)
{
#ifndef _WIN32
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    // Only root can give the file another owner, and only then is keeping it shown.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    }
    const struct stat before = StatOf(path);
#endif

    const ReplaceResult result = PlatformReplaceFile(path, Before, After);

    EXPECT_EQ(result.outcome, ReplaceResult::Replaced) << result.why;
    EXPECT_EQ(result.why, "");
#ifndef _WIN32
    const struct stat after = StatOf(path);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file, not a write in place
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
#endif
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"script.txt", After}}));
}

TEST_F(ReplaceFileTest, TextOtherThanExpectedIsLeftAlone)
{
    bool swapped = false;
    const ReplaceResult result =
        PlatformReplaceFile(path, "an older reading\n", After, [&] { swapped = true; });

    EXPECT_EQ(result.outcome, ReplaceResult::Changed);
    EXPECT_NE(result.why.find(path), std::string::npos) << result.why;
    EXPECT_FALSE(swapped);
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"script.txt", Before}}));
}

TEST_F(ReplaceFileTest, ASaveLandingWhileTheEditIsWrittenIsKept)
{
    struct Case {
        const char* how;
        void (*save)(const std::string& folder, const std::string& path);
        std::map<std::string, std::string> left; // the folder afterwards
    } const cases[] = {
        {"written in place",
         [](const std::string&, const std::string& p) { Save(p, Theirs); },
         {{"script.txt", Theirs}}},
        {"renamed over it",
         [](const std::string& f, const std::string& p) {
             Save(f + "/.script.txt.swp", Theirs);
             fs::rename(f + "/.script.txt.swp", p); // std::rename will not replace everywhere
         },
         {{"script.txt", Theirs}}},
        {"truncated",
         [](const std::string&, const std::string& p) { Save(p, ""); },
         {{"script.txt", ""}}},
        {"removed",
         [](const std::string&, const std::string& p) { ASSERT_EQ(std::remove(p.c_str()), 0); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Save(path, Before);
#ifndef _WIN32
        ino_t theirs = 0;
#endif
        const ReplaceResult result = PlatformReplaceFile(path, Before, After, [&] {
            c.save(folder, path);
#ifndef _WIN32
            struct stat info {};
            if (lstat(path.c_str(), &info) == 0)
                theirs = info.st_ino;
#endif
        });

        EXPECT_EQ(result.outcome, ReplaceResult::Changed) << result.why;
        EXPECT_NE(result.why.find(path), std::string::npos) << result.why;
        EXPECT_EQ(Folder(), c.left);
#ifndef _WIN32
        if (!c.left.empty()) {
            EXPECT_EQ(StatOf(path).st_ino, theirs); // their very file, not a copy
        }
#endif
    }
}

// After the exchange the name holds our file: a save by name lands on it and
// is later than ours, so it stays; a save that reaches the file swapped out
// before it is compared is put back.
TEST_F(ReplaceFileTest, ASaveLandingAfterTheSwapIsKept)
{
#ifndef _WIN32
    int held = -1;      // the file as another editor opened it before the swap
    ino_t lastSave = 0; // the file that holds the other editor's last save
    const auto noteLastSave = [&] { lastSave = StatOf(path).st_ino; };
#else
    const auto noteLastSave = [] {}; // Windows' file numbers do not survive every move
#endif
    const auto renameOver = [&](const char* text) {
        Save(folder + "/.script.txt.swp", text);
        fs::rename(folder + "/.script.txt.swp", path);
        noteLastSave();
    };
    struct Case {
        const char* how;
        std::function<void()> before, after;
        ReplaceResult::Outcome outcome;
    } const cases[] = {
        {"written in place by name",
         {},
         [&] {
             Save(path, Theirs);
             noteLastSave();
         },
         ReplaceResult::Replaced},
        {"renamed over it", {}, [&] { renameOver(Theirs); }, ReplaceResult::Replaced},
#ifndef _WIN32 // a file open there without sharing its deletion cannot be moved
        {"written through a file opened before the swap",
         [&] { held = open(path.c_str(), O_WRONLY); },
         [&] {
             ASSERT_EQ(ftruncate(held, 0), 0);
             ASSERT_EQ(write(held, Theirs, std::strlen(Theirs)),
                       static_cast<ssize_t>(std::strlen(Theirs)));
             struct stat info {};
             ASSERT_EQ(fstat(held, &info), 0);
             lastSave = info.st_ino;
         },
         ReplaceResult::Changed},
#endif
        // The second save replaces ours under the name while the first is
        // swapped out: the first goes back only until the second is put back.
        {"renamed over it twice", [&] { renameOver("a first save\n"); },
         [&] { renameOver(Theirs); }, ReplaceResult::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Save(path, Before);
        const ReplaceResult result = PlatformReplaceFile(path, Before, After, c.before, c.after);
#ifndef _WIN32
        if (held >= 0)
            close(held);
        held = -1;
#endif

        EXPECT_EQ(result.outcome, c.outcome) << result.why;
        EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"script.txt", Theirs}}));
#ifndef _WIN32
        EXPECT_EQ(StatOf(path).st_ino, lastSave) << "their last save is not the file kept";
#endif
    }
}

TEST_F(ReplaceFileTest, RefusalsWriteNothing)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& folder, const std::string& path);
        const char* why; // a piece of the reason
    } const cases[] = {
        // Modes bind root too here: a file nobody may write was made so on purpose.
        {"read-only",
         [](const std::string&, const std::string& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read |
                                    fs::perms::others_read);
         },
         "is read-only"},
        {"hard-linked",
         [](const std::string& f, const std::string& p) {
             fs::create_hard_link(p, f + "/other.txt");
         },
         "has 2 hard links"},
        {"locked by a write that was interrupted",
         [](const std::string&, const std::string& p) { Save(p + ".lock", "half a write"); },
         ".lock exists"},
#ifdef _WIN32
        // There the file under the name goes aside while ours takes its place.
        {"with the old file of an interrupted write aside",
         [](const std::string&, const std::string& p) {
             Save(p + ".lock.old", "the text before an interrupted write");
         },
         ".lock.old exists"},
#endif
#ifndef _WIN32 // Windows has no named pipes in folders
        // Opened without waiting: a pipe under the name must not hang the editor.
        {"a pipe",
         [](const std::string&, const std::string& p) {
             ASSERT_EQ(std::remove(p.c_str()), 0);
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         },
         "not a regular file"},
#endif
        {"a folder",
         [](const std::string&, const std::string& p) {
             ASSERT_EQ(std::remove(p.c_str()), 0);
             ASSERT_TRUE(fs::create_directory(p));
         },
         "cannot read"},
        {"missing",
         [](const std::string&, const std::string& p) { ASSERT_EQ(std::remove(p.c_str()), 0); },
         "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeWritable(folder);
        fs::remove_all(folder);
        fs::create_directory(folder);
        Save(path, Before);
        c.make(folder, path);
        const std::map<std::string, std::string> before = Folder();
        bool swapped = false;

        const ReplaceResult result =
            PlatformReplaceFile(path, Before, After, [&] { swapped = true; });

        EXPECT_EQ(result.outcome, ReplaceResult::Failed);
        EXPECT_NE(result.why.find(c.why), std::string::npos) << result.why;
        EXPECT_NE(result.why.find("script.txt"), std::string::npos) << result.why;
        EXPECT_FALSE(swapped);
        EXPECT_EQ(Folder(), before);
    }
}

TEST_F(ReplaceFileTest, FolderThatCannotBeWrittenIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not keep files out of it on Windows";
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder, whatever its mode";
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    const ReplaceResult result = PlatformReplaceFile(path, Before, After);

    EXPECT_EQ(result.outcome, ReplaceResult::Failed);
    EXPECT_NE(result.why.find("folder"), std::string::npos) << result.why;
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"script.txt", Before}}));
#endif
}

TEST_F(ReplaceFileTest, ALinkStaysALinkAndItsFileIsReplacedInItsFolder)
{
    ASSERT_TRUE(fs::create_directory(folder + "/real"));
    ASSERT_TRUE(fs::create_directory(folder + "/linked"));
    const std::string real = folder + "/real/script.txt";
    const std::string linked = folder + "/linked/script.txt";
    Save(real, Before);
    if (!MakeSymlink("../real/script.txt", linked))
        GTEST_SKIP() << "symbolic links cannot be made here";

    const ReplaceResult result = PlatformReplaceFile(linked, Before, After);

    EXPECT_EQ(result.outcome, ReplaceResult::Replaced) << result.why;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(linked)));
    EXPECT_EQ(fs::read_symlink(linked), "../real/script.txt");
    EXPECT_EQ(Load(real), After);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/real"), fs::directory_iterator()),
              1); // no lock left beside the file
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/linked"), fs::directory_iterator()),
              1);
}

} // namespace
