// demo --timeline-image: the command around the timeline picture. Small
// scripts at 120 beats a minute are drawn to PNG files; what they hold is
// checked against the pieces (model, sections, envelope, drawing), which
// have tests of their own. Also its failures and its command line.
#include "scripttools/TimelineImage.h"
#include "FolderFiles.h"
#include "ScriptFixture.h"
#include "TimelineFiles.h"
#include "app/Options.h"
#include "decoding/PlatformPng.h"
#include "scripttools/TimelineDrawing.h"
#include "unit/StreamText.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> FileBytes(const std::string& path)
{
    // Binary mode keeps line-end bytes as they are on Windows. A file that cannot be opened gives
    // an empty vector, which then fails the comparison with the drawn picture.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Render {
    std::string scriptPath, imagePath;
    // Neither 0 nor 1, the two results the tests expect, until the command has run.
    int status = -1;
    std::string err;
};

// Draws script text (with _MUSIC_DIR set to folder) to folder/name.png.
Render Draw(const std::string& folder, const std::string& name, const std::string& text)
{
    Render render;
    render.scriptPath = folder + name + ".txt";
    render.imagePath = folder + name + ".png";
    WriteTimelineFile(render.scriptPath, "Define _MUSIC_DIR=" + folder + "\n" + text);
    // A picture left by an earlier run would otherwise pass for a new one, or make a failed run
    // look as if it had written one.
    std::remove(render.imagePath.c_str());
    std::FILE* err = std::tmpfile();
    render.status = RunTimelineImage(render.imagePath, render.scriptPath, err);
    render.err = ReadAll(err);
    // Closing a tmpfile stream deletes the file, so its text is read out before this.
    std::fclose(err);
    return render;
}

// The picture of the script text as the pieces find it: the collected
// model, the sections file beside the music, the music's envelope over the
// picture's columns.
std::vector<unsigned char> PiecesDrawn(const Render& render, const std::string& folder,
                                       const std::string& text)
{
    ScriptUnderTest s;
    EXPECT_TRUE(s.Load("Define _MUSIC_DIR=" + folder + "\n" + text)) << text;
    TimelinePicture picture;
    picture.scriptPath = render.scriptPath;
    // The last music the script asked the host for, or no path when it loads none.
    picture.musicPath = s.host.music.empty() ? "" : s.host.music.back();
    // The model comes before the sections and the envelope, because both need its end time, and
    // the sections its bar length as well.
    picture.timeline = CollectTimeline(*s.script);
    const TimelineModel& t = picture.timeline;
    picture.sections = ReadMusicSections(picture.musicPath, t.msPerBar, t.endMs);
    // The column edges come from the same scale function the drawing tests use, giving the
    // envelope the time span of each column.
    picture.wave =
        ReadMusicWave(picture.musicPath, t.endMs, TimelinePictureScale(t).ColumnEdgesMs());
    return DrawTimelinePng(picture);
}

TEST(TimelineImage, DrawsTheScriptWithItsMusicsSectionsAndEnvelope)
{
    const std::string folder = TimelineFolder("timeline_image");
    // The tone sounds from 4000 to 8000 ms. That is bar 1 at 4000 ms a bar, the "loud" section
    // below; in the script's bars of 2000 ms (120 beats a minute, 4 to a bar) bar 1 would be 2000
    // to 4000 ms.
    WriteTone(folder + "tone.wav");
    // The sections are counted in the music's own bar, not the script's.
    WriteTimelineFile(folder + "tone.txt", "ms_per_bar 4000\nsection calm bar 0\n"
                                           "section loud bar 1\nsection after bar 2\n");
    // This list gives no ms_per_bar of its own, and no song.ogg is written beside it.
    WriteTimelineFile(folder + "song.txt", "section calm bar 0\nsection loud bar 1\n");
    // The file exists but holds no sound. The "notsound" case still expects status 0 and nothing
    // on err.
    WriteTimelineFile(folder + "noise.wav", "not a sound file at all");
    struct Case {
        const char* name;
        const char* script;
        bool told; // problems on err: the script's lines that name them
    };
    // At 2000 ms a bar, #8 is 16000 ms, so the pattern of the first case is in use for 4250 ms,
    // until =20250.
    const Case cases[] = {
        {"fixture",
         "LoadMusic tone.wav 120 4\nDefinePattern 0 x...x...x...x...\n#2 Set scene.1.RUN\n"
         "#6 Set scene.1.STOP\n#3 Fade scene.2.dbl.0 from 0.25 to 1 time #2\n"
         "#4.2 Trig scene.2.bool.3\n#8 UsePattern 0\n=20250 DisablePattern\n"
         "=20000 Fade scene.3.dbl.4 from -1 to 3 time =6000\nEnd #16\n",
         false},
        {"goto", "LoadMusic tone.wav 120 4\nGoto #4\n#0 Set scene.0.RUN\nEnd #16\n", false},
        // Sections beside music that is not there: drawn, with the problem told.
        {"nomusic", "LoadMusic song.ogg 120 4\n#1 Set scene.0.RUN\nEnd #16\n", true},
        {"noloadmusic", "#1 Set scene.0.RUN\nEnd #16\n", false},
        {"notsound", "LoadMusic noise.wav 120 4\n#1 Set scene.0.RUN\nEnd #16\n", false},
    };
    for (const Case& c : cases) {
        const Render r = Draw(folder, c.name, c.script);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(!r.err.empty(), c.told) << c.name << ": " << r.err;
        if (c.told) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix: the script's path and a colon.
            EXPECT_EQ(r.err.rfind(r.scriptPath + ":", 0), 0u) << c.name << ": " << r.err;
        }
        PngImage png;
        // Decoding comes first, so a broken file is reported with the reader's own error before
        // its bytes are compared.
        ASSERT_TRUE(PlatformReadPng(r.imagePath.c_str(), png)) << c.name << ": " << png.error;
        // Byte for byte, so the pieces must be given the same paths, scale and peaks as the
        // command uses. A mismatch prints the case's name rather than the bytes.
        EXPECT_TRUE(FileBytes(r.imagePath) == PiecesDrawn(r, folder, c.script)) << c.name;
    }
}

TEST(TimelineImage, AnEndHoursAwayStaysADrawablePicture)
{
    // 4000000000 ms is about 1111 hours. The number still fits in 32 unsigned bits but not in 32
    // signed ones.
    const Render r =
        Draw(TimelineFolder("timeline_long"), "long", "#1 Set scene.0.RUN\nEnd =4000000000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    PngImage png;
    ASSERT_TRUE(PlatformReadPng(r.imagePath.c_str(), png)) << png.error;
    // The first hour, in the full width our own reader still takes.
    EXPECT_EQ(png.width, TimelinePictureMaxWidth);
}

TEST(TimelineImage, FailuresWriteNoPictureAndReturnOne)
{
    const std::string folder = TimelineFolder("timeline_fail");
    const Render bad = Draw(folder, "bad", "=0 Sett scene.0.lng.0 1\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, folder + "bad.txt:2: Syntax error\n    =0 Sett scene.0.lng.0 1\n");
    EXPECT_FALSE(Exists(folder + "bad.png"));

    // A script that loads, so that in the cases using it the failure can come only from the image
    // path.
    WriteTimelineFile(folder + "good.txt", "#1 Set scene.0.RUN\nEnd #4\n");
    struct Case {
        std::string script, image, message;
    };
    // The second image lies in a folder that does not exist; the third is itself a folder. The
    // system's reason for the third can differ between platforms, so its expected text stops at
    // the bracket.
    const Case cases[] = {
        {folder + "missing.txt", folder + "missing.png", folder + "missing.txt:0: Cannot open"},
        {folder + "good.txt", folder + "no/such/folder/t.png",
         folder + "no/such/folder/t.png: Cannot write the timeline picture (No such file"},
        {folder + "good.txt", folder, folder + ": Cannot write the timeline picture ("},
    };
    for (const Case& c : cases) {
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(RunTimelineImage(c.image, c.script, err), 1) << c.image;
        // A stream open for both needs repositioning between writing and reading.
        std::rewind(err);
        char line[512] = {};
        ASSERT_NE(std::fgets(line, sizeof line, err), nullptr) << c.image;
        EXPECT_EQ(std::string(line).rfind(c.message, 0), 0u) << line;
        // A line of 512 characters or more would be split by the buffer and count as a second one
        // here.
        EXPECT_EQ(std::fgets(line, sizeof line, err), nullptr) << "one line only: " << line;
        std::fclose(err);
    }
    EXPECT_FALSE(Exists(folder + "missing.png"));
}

Options ParseArgs(std::vector<std::string> args)
{
    // Stands in for the program's name, which comes first in argv.
    args.insert(args.begin(), "demo");
    // These pointers lead into the strings of args, so args must not grow or change once they are
    // taken.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(TimelineImage, OptionTakesAPictureAndAnOptionalScript)
{
    struct Case {
        std::vector<std::string> args;
        std::string image, project; // empty image: the line is refused
    };
    // The script may stand before or after the option, but only one is taken. An option directly
    // after --timeline-image is not accepted as the picture's name. --batch may go along with it,
    // while --check, --trace and --capture are refused.
    const Case cases[] = {
        {{"--timeline-image", "t.png"}, "t.png", ""},
        {{"--timeline-image", "t.png", "mine.txt"}, "t.png", "mine.txt"},
        {{"--timeline-image", "t.png", "--batch"}, "t.png", ""},
        {{"--timeline-image", "t.png", "mine"}, "t.png", "mine"},
        {{"mine", "--timeline-image", "t.png"}, "t.png", "mine"},
        {{"--timeline-image", "t.png", "one", "two"}, "", ""},
        {{"--timeline-image"}, "", ""},
        {{"--timeline-image", "--batch"}, "", ""},
        {{"--timeline-image", "t.png", "--check"}, "", ""},
        {{"--trace", "s.txt", "--timeline-image", "t.png"}, "", ""},
        {{"--capture", "v.mp4", "--timeline-image", "t.png"}, "", ""},
    };
    for (const Case& c : cases) {
        const Options options = ParseArgs(c.args);
        const std::string line = ::testing::PrintToString(c.args);
        // For a refused line only the presence of an error counts; its wording and the other
        // fields are not checked.
        if (c.image.empty()) {
            EXPECT_NE(options.error, "") << line;
            continue;
        }
        EXPECT_EQ(options.error, "") << line;
        EXPECT_EQ(options.timelineImage, c.image) << line;
        EXPECT_EQ(options.project, c.project) << line;
    }
}

} // namespace
