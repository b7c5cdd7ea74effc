// Saves of a watched file are seen however an editor makes them, through
// links and across its folder going away and coming back, and other files in
// the same folder are not the watched file's saves.
#include "platform/PlatformFileWatch.h"

#include "TempFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

void Write(const std::string& path, const char* text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text, file);
    std::fclose(file);
}

// Events arrive through the kernel: give them a moment, up to two seconds.
std::vector<int> ChangedFilesSoon(PlatformFileWatch* watch)
{
    std::vector<int> changed;
    for (int i = 0; i < 200; ++i) {
        PlatformChangedFiles(watch, changed);
        if (!changed.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return changed;
}

bool ChangedSoon(PlatformFileWatch* watch) { return !ChangedFilesSoon(watch).empty(); }

// For a change that must not be seen: the kernel queues an event within the
// call that causes it, so a short wait is enough.
bool ChangedByNow(PlatformFileWatch* watch)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return PlatformFileChanged(watch);
}

// A folder of its own for each test, so that runs side by side do not meet.
class FileWatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = MakeTempFolder("watch");
        ASSERT_FALSE(folder.empty());
        root = folder + "/";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A new file written beside path and renamed over it, as most editors save
    // (std::rename will not replace a file on every system).
    static void WriteAndRename(const std::string& path, const char* text)
    {
        const std::string swap = path + ".swp";
        Write(swap, text);
        std::error_code error;
        std::filesystem::rename(swap, path, error);
        ASSERT_FALSE(error) << path << ": " << error.message();
    }

    std::string root;
};

TEST_F(FileWatch, SeesEverySortOfSave)
{
    const std::string folder = root + "watched/";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "script.txt";
    Write(path, "first\n");
    PlatformFileWatchHandle watch = PlatformWatchFile(path.c_str());
    ASSERT_TRUE(watch);
    EXPECT_FALSE(PlatformFileChanged(watch.get()));

    struct Save {
        const char* how;
        void (*make)(const std::string& path);
    } const saves[] = {
        {"in place", [](const std::string& p) { Write(p, "second\n"); }},
        {"new file renamed over it", [](const std::string& p) { WriteAndRename(p, "third\n"); }},
        {"deleted", [](const std::string& p) { std::remove(p.c_str()); }},
        {"made again", [](const std::string& p) { Write(p, "fourth\n"); }},
    };
    for (const Save& save : saves) {
        save.make(path);
        EXPECT_TRUE(ChangedSoon(watch.get())) << save.how;
        EXPECT_FALSE(PlatformFileChanged(watch.get())) << save.how << ": seen twice";
    }

    Write(folder + "other.txt", "not the script\n");
    EXPECT_FALSE(ChangedByNow(watch.get()));
}

// More events than the kernel queues (16384 by default) while nobody reads
// them: some are lost, and the save among them must not be.
TEST_F(FileWatch, AFullQueueCountsAsAChange)
{
    const std::string path = root + "script.txt";
    Write(path, "first\n");
    PlatformFileWatchHandle watch = PlatformWatchFile(path.c_str());
    ASSERT_TRUE(watch);
    int limit = 16384;
    if (std::FILE* file = std::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
        if (std::fscanf(file, "%d", &limit) != 1)
            limit = 16384;
        std::fclose(file);
    }
    // Two files in turn, so that the kernel cannot fold the events into one.
    for (int i = 0; i <= limit / 2 + 8; ++i) {
        Write(root + "a.txt", "a");
        Write(root + "b.txt", "b");
    }
    EXPECT_TRUE(PlatformFileChanged(watch.get()));
}

// Several files in several folders: each save names its own file, once.
TEST_F(FileWatch, SeveralFilesSayWhichChanged)
{
    std::filesystem::create_directory(root + "png");
    const std::vector<std::string> paths = {root + "png/eye.png", root + "script.txt",
                                            root + "png/pupil.png"};
    for (const std::string& path : paths)
        Write(path, "first\n");
    PlatformFileWatchHandle watch = PlatformWatchFiles(paths);
    ASSERT_TRUE(watch);
    std::vector<int> changed;
    PlatformChangedFiles(watch.get(), changed);
    EXPECT_TRUE(changed.empty());

    Write(paths[2], "second\n");
    Write(paths[2], "third\n");
    Write(root + "png/other.png", "not watched\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PlatformChangedFiles(watch.get(), changed);
    EXPECT_EQ(changed, std::vector<int>{2});
    PlatformChangedFiles(watch.get(), changed);
    EXPECT_TRUE(changed.empty());
}

// The file watched is reached through links; its saves are made to the file
// the links lead to, which is real/script.txt in every case.
TEST_F(FileWatch, SeesTheSavesOfALinkedFile)
{
    struct Link {
        const char* at;
        const char* to;
    };
    struct Linked {
        const char* how;
        std::vector<Link> links;
    } const cases[] = {
        {"the file is a link", {{"work/script.txt", "../real/script.txt"}}},
        {"its folder is a link", {{"work", "real"}}},
        {"a chain of links",
         {{"work/script.txt", "../hop/next.txt"}, {"hop/next.txt", "../real/script.txt"}}},
        {"a folder link, then a file link",
         {{"work", "hop"}, {"hop/script.txt", "../real/script.txt"}}},
    };
    int made = 0;
    for (const Linked& linked : cases) {
        const std::string at = root + std::to_string(made++) + "/";
        std::filesystem::create_directories(at + "real");
        const std::string target = at + "real/script.txt";
        Write(target, "first\n");
        for (const Link& link : linked.links) {
            std::filesystem::create_directories(std::filesystem::path(at + link.at).parent_path());
            if (!MakeSymlink(link.to, at + link.at))
                GTEST_SKIP() << "symbolic links cannot be made here";
        }
        PlatformFileWatchHandle watch = PlatformWatchFile((at + "work/script.txt").c_str());
        ASSERT_TRUE(watch) << linked.how;
        EXPECT_FALSE(PlatformFileChanged(watch.get())) << linked.how;

        Write(target, "second\n");
        EXPECT_TRUE(ChangedSoon(watch.get())) << linked.how << ", saved in place";
        WriteAndRename(target, "third\n");
        EXPECT_TRUE(ChangedSoon(watch.get())) << linked.how << ", saved by a rename";
        EXPECT_FALSE(ChangedByNow(watch.get())) << linked.how << ": seen twice";
        Write(at + "real/other.txt", "not the script\n");
        EXPECT_FALSE(ChangedByNow(watch.get())) << linked.how << ": another file";
    }
}

// A link re-pointed to a file in another folder is a change, and from then on
// the new file's saves are seen and the old one's are not.
TEST_F(FileWatch, FollowsALinkRepointed)
{
    std::filesystem::create_directories(root + "a");
    std::filesystem::create_directories(root + "b");
    std::filesystem::create_directories(root + "work");
    Write(root + "a/script.txt", "a\n");
    Write(root + "b/script.txt", "b\n");
    const std::string link = root + "work/script.txt";
    if (!MakeSymlink("../a/script.txt", link))
        GTEST_SKIP() << "symbolic links cannot be made here";
    PlatformFileWatchHandle watch = PlatformWatchFile(link.c_str());
    ASSERT_TRUE(watch);

    struct Repoint {
        const char* how;
        const char* from;
        const char* to;
        void (*make)(const std::string& link, const char* to);
    } const repoints[] = {
        {"removed and made again", "a", "b",
         [](const std::string& l, const char* to) {
             std::filesystem::remove(l);
             std::filesystem::create_symlink(to, l);
         }},
        {"a new link renamed over it", "b", "a",
         [](const std::string& l, const char* to) {
             std::filesystem::create_symlink(to, l + ".new");
             std::filesystem::rename(l + ".new", l);
         }},
    };
    for (const Repoint& repoint : repoints) {
        repoint.make(link, (std::string("../") + repoint.to + "/script.txt").c_str());
        EXPECT_TRUE(ChangedSoon(watch.get())) << repoint.how;
        EXPECT_FALSE(ChangedByNow(watch.get())) << repoint.how << ": seen twice";
        Write(root + repoint.from + "/script.txt", "old target saved\n");
        EXPECT_FALSE(ChangedByNow(watch.get())) << repoint.how << ": the old target";
        Write(root + repoint.to + "/script.txt", "new target saved\n");
        EXPECT_TRUE(ChangedSoon(watch.get())) << repoint.how << ": the new target";
    }
}

// A model's folder goes away (or was never there) and comes back with the
// model: each is a change, and the folder made again is watched as before.
TEST_F(FileWatch, WaitsForAFolderToComeBack)
{
    struct Away {
        const char* how;
        bool thereAtStart;
        // False when the system would not take it away.
        bool (*takeAway)(const std::string& root);
    } const cases[] = {
        {"removed with its file", true,
         [](const std::string& r) {
             std::error_code error;
             std::filesystem::remove_all(r + "data/3ds", error);
             return !error;
         }},
        {"moved away", true,
         [](const std::string& r) {
             std::error_code error;
             std::filesystem::rename(r + "data/3ds", r + "data/old", error);
             return !error;
         }},
        {"missing at start", false, nullptr},
        // Last: where a folder removed stays while a handle holds it (Wine,
        // Windows before 10), the folder above it cannot go in one step.
        {"removed with the folder above it", true,
         [](const std::string& r) {
             std::error_code error;
             std::filesystem::remove_all(r + "data", error);
             return !error;
         }},
    };
    for (const Away& away : cases) {
        std::filesystem::remove_all(root + "data");
        const std::string model = root + "data/3ds/model.3ds";
        if (away.thereAtStart) {
            std::filesystem::create_directories(root + "data/3ds");
            Write(model, "first\n");
        }
        PlatformFileWatchHandle watch = PlatformWatchFile(model.c_str());
        ASSERT_TRUE(watch) << away.how;
        EXPECT_FALSE(PlatformFileChanged(watch.get())) << away.how;
        if (away.takeAway) {
            if (!away.takeAway(root)) {
#ifdef _WIN32
                GTEST_SKIP() << away.how << ": this system keeps a removed folder while the "
                             << "watch holds it open";
#else
                FAIL() << away.how << ": the folder could not be taken away";
#endif
            }
            EXPECT_TRUE(ChangedSoon(watch.get())) << away.how << ": taken away";
        }

        // One folder at a time, each seen before the next is made.
        std::filesystem::create_directory(root + "data");
        PlatformFileChanged(watch.get());
        std::filesystem::create_directory(root + "data/3ds");
        PlatformFileChanged(watch.get());
        Write(model, "back\n");
        EXPECT_TRUE(ChangedSoon(watch.get())) << away.how << ": made again";
        Write(model, "saved\n");
        EXPECT_TRUE(ChangedSoon(watch.get())) << away.how << ": saved when back";
        if (std::filesystem::exists(root + "data/old")) {
            Write(root + "data/old/model.3ds", "the moved copy\n");
            EXPECT_FALSE(ChangedByNow(watch.get())) << away.how << ": the moved copy";
        }
    }
}

// A file whose folder is not there yet, or never will be, leaves the others
// watched, and is itself seen once it is made.
TEST_F(FileWatch, AMissingFolderLeavesTheOthersWatched)
{
    const std::vector<std::string> paths = {root + "missing/deep/model.3ds", root + "script.txt",
                                            "/no/such/folder/script.txt"};
    Write(paths[1], "first\n");
    PlatformFileWatchHandle watch = PlatformWatchFiles(paths);
    ASSERT_TRUE(watch);

    Write(paths[1], "second\n");
    EXPECT_EQ(ChangedFilesSoon(watch.get()), std::vector<int>{1});
    std::filesystem::create_directories(root + "missing/deep");
    Write(paths[0], "made\n");
    EXPECT_EQ(ChangedFilesSoon(watch.get()), std::vector<int>{0});
    EXPECT_FALSE(PlatformFileChanged(nullptr));
}

} // namespace
