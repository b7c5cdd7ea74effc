/*
 * Checks how VelSounds loads music and reports failures, by reading the error boxes that a
 * BoxRecorder collects. The tests that make a VelSounds construct the recorder first, so it is in
 * place before a load can fail and outlives the sounds object. A failed load must leave exactly
 * one box, while loads that work, and playing or seeking with nothing loaded, must leave none.
 */
#include "BoxRecorder.h"

#include "helpers/TestContext.h"
#include "sound/VelSounds.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string WriteFile(const char* name, const char* contents)
{
    // The name is appended directly because TempDir ends in a path separator.
    const std::string path = ::testing::TempDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs(contents, file);
    std::fclose(file);
    return path;
}

// Each music loaded in place of another frees it: a project's music changed
// three hundred times over a session still loads (the output's table holds
// 256 at once).
TEST(VelSounds, ALoadFreesTheMusicItReplaces)
{
    BoxRecorder recorder;
    VelSounds sounds(TestContext().ShowErrors());
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(sounds.LoadStream("data/music/starter.ogg")) << "load " << i;
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST(VelSounds, MissingFileShowsTheFileOpenText)
{
    BoxRecorder recorder;
    VelSounds sounds(TestContext().ShowErrors());
    EXPECT_FALSE(sounds.LoadStream("no/such/music.ogg"));
    // A failed load must leave the stream handle at 0.
    EXPECT_EQ(sounds.Stream(), 0u);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "Error");
    EXPECT_EQ(recorder.boxes[0].text,
              "Music file no/such/music.ogg: The file could not be opened.");
}

TEST(VelSounds, FileThatIsNotAudioShowsTheFormatText)
{
    BoxRecorder recorder;
    // The file exists and opens, so the failure comes from its contents, not from a missing path.
    const std::string path = WriteFile("not_music.ogg", "this is plain text, not a sound");
    VelSounds sounds(TestContext().ShowErrors());
    EXPECT_FALSE(sounds.LoadStream(path.c_str()));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text,
              "Music file " + path + ": The file's format is not recognised/supported.");
}

TEST(VelSounds, NoMusicPlaysAndSeeksSilentlyWithoutABox)
{
    BoxRecorder recorder;
    VelSounds sounds(TestContext().ShowErrors());
    sounds.Play();
    sounds.Seek(90000);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST(VelSounds, ErrorDescriptions)
{
    EXPECT_STREQ(VelSounds::ErrorDescription(1), "There is insufficent memory.");
    EXPECT_STREQ(VelSounds::ErrorDescription(6),
                 "The sample format is not supported by the device/drivers.");
    EXPECT_STREQ(VelSounds::ErrorDescription(8), "No sound device has been opened.");
    // A code without a text gives an empty string, not null, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(VelSounds::ErrorDescription(3), "");
}

} // namespace
