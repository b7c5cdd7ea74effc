// Saves of a watched file are seen however an editor makes them, and
// other files in the same folder are not the watched file's saves.
#include "platform/PlatformFileWatch.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void Write(const std::string& path, const char* text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

// Events arrive through the kernel: give them a moment.
bool ChangedSoon(PlatformFileWatch* watch)
{
    for (int i = 0; i < 50; ++i) {
        if (PlatformFileChanged(watch))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(FileWatch, SeesEverySortOfSave)
{
    const std::string folder = ::testing::TempDir() + "watched/";
    mkdir(folder.c_str(), 0777);
    const std::string path = folder + "script.txt";
    Write(path, "first\n");
    PlatformFileWatchHandle watch = PlatformWatchFile(path.c_str());
    ASSERT_TRUE(watch);
    EXPECT_FALSE(PlatformFileChanged(watch.get()));

    struct Save {
        const char* how;
        void (*make)(const std::string& folder, const std::string& path);
    } const saves[] = {
        {"in place", [](const std::string&, const std::string& p) { Write(p, "second\n"); }},
        {"new file renamed over it",
         [](const std::string& f, const std::string& p) {
             Write(f + ".script.txt.swp", "third\n");
             std::rename((f + ".script.txt.swp").c_str(), p.c_str());
         }},
        {"deleted", [](const std::string&, const std::string& p) { std::remove(p.c_str()); }},
        {"made again", [](const std::string&, const std::string& p) { Write(p, "fourth\n"); }},
    };
    for (const Save& save : saves) {
        save.make(folder, path);
        EXPECT_TRUE(ChangedSoon(watch.get())) << save.how;
        EXPECT_FALSE(PlatformFileChanged(watch.get())) << save.how << ": seen twice";
    }

    Write(folder + "other.txt", "not the script\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(PlatformFileChanged(watch.get()));
}

// More events than the kernel queues (16384 by default) while nobody reads
// them: some are lost, and the save among them must not be.
TEST(FileWatch, AFullQueueCountsAsAChange)
{
    const std::string folder = ::testing::TempDir() + "flooded/";
    mkdir(folder.c_str(), 0777);
    const std::string path = folder + "script.txt";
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
        Write(folder + "a.txt", "a");
        Write(folder + "b.txt", "b");
    }
    EXPECT_TRUE(PlatformFileChanged(watch.get()));
}

// Several files in several folders: each save names its own file, once.
TEST(FileWatch, SeveralFilesSayWhichChanged)
{
    const std::string folder = ::testing::TempDir() + "several/";
    mkdir(folder.c_str(), 0777);
    mkdir((folder + "png").c_str(), 0777);
    const std::vector<std::string> paths = {folder + "png/eye.png", folder + "script.txt",
                                            folder + "png/pupil.png"};
    for (const std::string& path : paths)
        Write(path, "first\n");
    PlatformFileWatchHandle watch = PlatformWatchFiles(paths);
    ASSERT_TRUE(watch);
    std::vector<int> changed;
    PlatformChangedFiles(watch.get(), changed);
    EXPECT_TRUE(changed.empty());

    Write(paths[2], "second\n");
    Write(paths[2], "third\n");
    Write(folder + "png/other.png", "not watched\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PlatformChangedFiles(watch.get(), changed);
    EXPECT_EQ(changed, std::vector<int>{2});
    PlatformChangedFiles(watch.get(), changed);
    EXPECT_TRUE(changed.empty());
}

TEST(FileWatch, AFolderThatIsNotThereCannotBeWatched)
{
    EXPECT_FALSE(PlatformWatchFile("/no/such/folder/script.txt"));
    EXPECT_FALSE(PlatformFileChanged(nullptr));
}

} // namespace
