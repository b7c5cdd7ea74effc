// The checking host asks its file probe, and only its probe, whether an
// asset is there; the disk probe and the memory probe answer alike.
#include "scripttools/FileProbe.h"
#include "platform/PlatformTextStream.h"
#include "script/Script.h"
#include "scripttools/CheckingHost.h"
#include "scripttools/MemoryFileProbe.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// What checking the script text against the probe prints.
std::string CheckAgainst(const FileProbe& files, const std::string& text)
{
    PlatformTextStream out;
    Script script;
    CheckingHost host("s.txt", script, out.File(), files);
    script.SetHost(&host);
    script.LoadText(text, nullptr);
    script.SetHost(nullptr);
    return out.Take();
}

std::string WriteFile(const std::string& name)
{
    const std::string path = ::testing::TempDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("not looked at", file);
    std::fclose(file);
    return path;
}

struct ProbeCase {
    const char* text;
    const char* firstLine; // what the report starts with; "" for none
};

TEST(FileProbe, TheHostAsksTheProbeWithTheFullPath)
{
    const MemoryFileProbe files{"pic.png",   "clip.avi",  "song.ogg",   "SONG.OGG",
                                "song.aiff", "notes.txt", "art/pic.png"};
    const ProbeCase cases[] = {
        {"LoadImage a pic.png", ""},
        {"LoadImage a gone.png", "s.txt:1: Cannot open picture file gone.png"},
        {"LoadImage a clip.avi", ""},
        {"LoadImage a gone.avi",
         "s.txt:1: Cannot open clip file gone.avi (Failed to open an AVI stream)"},
        // The kind goes by the name, found or not.
        {"LoadImage a notes.txt", "s.txt:1: Unknown picture type (not .png or .avi): notes.txt"},
        {"LoadMusic song.ogg 120 4", ""},
        // Music goes by its extension in any case; AIFF plays too.
        {"LoadMusic SONG.OGG 120 4", ""},
        {"LoadMusic song.aiff 120 4", ""},
        {"LoadMusic gone.ogg 120 4",
         "s.txt:1: Cannot open music file gone.ogg (The file could not be "
         "opened.)"},
        {"LoadMusic notes.txt 120 4",
         "s.txt:1: Unknown music type: notes.txt (The file's format is not "
         "recognised/supported.)"},
        // The folder prefix is part of what the probe is asked.
        {"Define _IMG_DIR=art/\nLoadImage a pic.png", ""},
        {"Define _IMG_DIR=art/\nLoadImage a clip.avi",
         "s.txt:2: Cannot open clip file art/clip.avi (Failed to open an AVI stream)"},
    };
    for (const ProbeCase& c : cases) {
        const std::string printed = CheckAgainst(files, c.text);
        EXPECT_EQ(printed.substr(0, printed.find('\n')), c.firstLine) << c.text;
    }
}

// A file on the disk that the table does not hold is missing to the host:
// with a memory probe nothing is looked up on the disk.
TEST(FileProbe, AMemoryProbeNeverLooksAtTheDisk)
{
    const std::string onDisk = WriteFile("probe-on-disk.png");
    const std::string line = "LoadImage a " + onDisk;
    EXPECT_EQ(CheckAgainst(DiskFileProbe(), line), "");
    EXPECT_NE(
        CheckAgainst(MemoryFileProbe{"pic.png"}, line).find("Cannot open picture file " + onDisk),
        std::string::npos);
    EXPECT_EQ(CheckAgainst(MemoryFileProbe{onDisk.c_str()}, line), "");
}

// Both probes give the same report for the same files.
TEST(FileProbe, DiskAndMemoryProbesAgree)
{
    const std::string there = WriteFile("probe-there.avi");
    const std::string gone = ::testing::TempDir() + "probe-gone.avi";
    std::remove(gone.c_str());
    const std::string text = "LoadImage a " + there + "\nLoadImage b " + gone + "\nLoadMusic " +
                             there + " 120 4\nLoadMusic " + gone + " 120 4\n";
    const std::string fromDisk = CheckAgainst(DiskFileProbe(), text);
    EXPECT_EQ(CheckAgainst(MemoryFileProbe{there.c_str()}, text), fromDisk);
    EXPECT_NE(fromDisk.find("s.txt:2: Cannot open clip file " + gone), std::string::npos);
    EXPECT_NE(fromDisk.find("s.txt:3: Unknown music type: " + there), std::string::npos);
    EXPECT_NE(fromDisk.find("s.txt:4: Cannot open music file " + gone), std::string::npos);
    EXPECT_EQ(fromDisk.find("s.txt:1:"), std::string::npos);
}

} // namespace
