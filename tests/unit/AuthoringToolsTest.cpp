// demo --check and demo --trace, through their entry functions.
#include "TestFile.h"
#include "app/OptionTable.h"
#include "app/Options.h"
#include "app/ProjectSetup.h"
#include "decoding/PlatformPng.h"
#include "script/SceneDescription.h"
#include "scripttools/ScriptTools.h"
#include "unit/StreamText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a command line as main would receive it and parses it. The arguments are taken by value
// because the program name is put in front of them and because argv needs writable characters.
Options ParseArgs(std::vector<std::string> args)
{
    args.insert(args.begin(), "demo");
    // The pointers are collected only after the insert, which may move the strings. The vector
    // must not change from here until ParseOptions returns. No null pointer ends the array, so the
    // count is its only bound.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// What one tool run leaves behind: its exit status and the full text of each of its two streams.
struct Output {
    int status;
    std::string out;
    std::string err;
};

// Takes a command line through parsing, project lookup and the tool itself. Without --check it
// runs the trace, so callers pass one of the two. The expectations here are EXPECT because ASSERT
// returns without a value and cannot be used in a function that returns one; a failed expectation
// is recorded and the run goes on.
Output RunTool(const std::vector<std::string>& args)
{
    Options options = ParseArgs(args);
    EXPECT_TRUE(options.error.empty()) << options.error;
    std::string error;
    std::string note;
    // This has to come before the tool starts: the script path and project folder passed below are
    // read from options after this call. The note is not handed to the tests.
    EXPECT_TRUE(UseProject(options, error, note)) << error;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // RunCheck is given only the error stream, so out stays empty for a check. RunTrace gets both,
    // which lets tests tell frames from complaints.
    const int status = options.check ? RunCheck(options.scriptPath.c_str(), err, options.strict,
                                                ProjectFolder(options.projectFolder))
                                     : RunTrace(TraceRequestOf(options), out, err);
    // Both files are read before they are closed, since closing a tmpfile deletes it.
    Output result{status, ReadAll(out), ReadAll(err)};
    std::fclose(out);
    std::fclose(err);
    return result;
}

TEST(CheckTool, ReportsEachProblemInEditorFormat)
{
    const std::string path =
        WriteTestFile("check.txt", "// fine\n=0 Set scene.0.RUN\n bad\nDefine A\n"
                                   "LoadImage pic missing.png\nLoadImage vid missing.avi\n"
                                   "LoadImage doc notes.txt\nLoadMusic missing.ogg 120 4\n");
    const Output r = RunTool({"--check", path});
    EXPECT_EQ(r.status, 1);
    const std::string expected =
        path + ":3: Syntax error\n     bad\n" + path +
        ":3: note: the line starts with a space: its first word must start the line\n"
        "     bad\n" +
        path + ":4: Invalid define line\n    Define A\n" + path +
        ":5: Cannot open picture file missing.png\n    LoadImage pic missing.png\n" + path +
        ":6: Cannot open clip file missing.avi (Failed to open an AVI stream)\n"
        "    LoadImage vid missing.avi\n" +
        path +
        ":7: Unknown picture type (not .png or .avi): notes.txt\n    LoadImage doc notes.txt\n" +
        path +
        ":8: Cannot open music file missing.ogg (The file could not be opened.)\n"
        "    LoadMusic missing.ogg 120 4\n";
    // The whole text is compared, so order counts and nothing extra may appear. The pictures that
    // scenes need are not loaded by this script either, yet no report about them is expected
    // beside these errors.
    EXPECT_EQ(r.err, expected);
}

// A WAV file of a tenth of a second of silence, 44.1 kHz mono 16-bit.
std::string WriteWav(const std::string& name)
{
    // 44100 samples a second for a tenth of a second is 4410 samples, and at two bytes each that
    // makes 8820 bytes.
    const std::uint32_t samples = 4410, bytes = samples * 2;
    std::string data = "RIFF";
    // WAV numbers are little-endian. Shifting the bytes out lowest first gives the same file on
    // any host: 8820 is 0x2274 and is written as 74 22 00 00.
    const auto put32 = [&data](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&data](std::uint16_t v) {
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>(v >> 8);
    };
    // The RIFF size leaves out the eight bytes before its own end. What follows is 4 for WAVE, 24
    // for the fmt chunk with its header and 8 for the data header, so 36 plus the samples: 8856
    // here.
    put32(36 + bytes);
    data += "WAVEfmt ";
    // The fmt chunk holds 16 bytes: PCM, one channel, the sample rate, bytes per second (44100 * 2
    // = 88200), bytes per sample frame and bits per sample. These depend on each other, so a
    // change to the rate or width must be carried through all of them and the sample count above.
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(88200);
    put16(2);
    put16(16);
    data += "data";
    put32(bytes);
    data.append(bytes, '\0');
    return WriteTestFile(name, data);
}

TEST(CheckTool, CleanScriptAndSoundAssetsPass)
{
    const std::string picture = ::testing::TempDir() + "pic.png";
    // Two by two pixels of three bytes each, which is why the array has 12 entries.
    const std::uint8_t pixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    ASSERT_TRUE(PlatformWritePng(picture.c_str(), 2, 2, pixels));
    const std::string music = WriteWav("song.wav");
    // End is in milliseconds, and 4410 samples at 44100 Hz last 100 of them. A change to the
    // length in WriteWav needs the same change here.
    std::string text = "LoadImage pic " + picture + "\nLoadMusic " + music +
                       " 125 4\n=0 Set scene.0.RUN\n" + "End =100\n"; // as long as the music
    // Every handle the scenes look up, so that all of them can start.
    for (int scene = 0; scene < SceneCount; ++scene)
        for (const char* handle : DescribeScene(scene).handles)
            text += std::string("LoadImage ") + handle + " " + picture + "\n";
    const Output r = RunTool({"--check", WriteTestFile("clean.txt", text)});
    EXPECT_EQ(r.status, 0);
    // Empty output also rules out warnings and notes, which would not show in the status.
    EXPECT_EQ(r.err, "");
}

// A warning is printed and leaves the status alone, unless --strict asks.
TEST(CheckTool, WarningsFailOnlyAStrictCheck)
{
    const std::string picture = ::testing::TempDir() + "pic.png";
    const std::uint8_t pixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    ASSERT_TRUE(PlatformWritePng(picture.c_str(), 2, 2, pixels));
    std::string text = "=0 Set scene.0.bool.1 True\n";
    // Every needed picture is loaded so that the warning is the only thing the check can print,
    // and the only thing that can change the status under --strict.
    for (int scene = 0; scene < SceneCount; ++scene)
        for (const char* handle : DescribeScene(scene).handles)
            text += std::string("LoadImage ") + handle + " " + picture + "\n";
    const std::string path = WriteTestFile("warned.txt", text);
    const std::string warning = path +
                                ":1: warning: bool value True is read as false (only true, in "
                                "lower case, is true)\n    =0 Set scene.0.bool.1 True\n";
    const Output plain = RunTool({"--check", path});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, warning);
    // The same file is checked again. The text must stay the same, still called a warning, and
    // only the status moves from 0 to 1.
    const Output strict = RunTool({"--check", "--strict", path});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, warning);
    EXPECT_EQ(ParseArgs({"--strict", path}).error, "--strict goes with --check");
}

// A script that reads cleanly but leaves scenes without their pictures, in a
// project without the effects' fixed files: every missing one is named in
// one pass, with the scene that needs it, and the check fails.
TEST(CheckTool, EveryMissingHandleAndFixedFileIsNamedAtOnce)
{
    const std::string picture = ::testing::TempDir() + "pic.png";
    const std::uint8_t pixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    ASSERT_TRUE(PlatformWritePng(picture.c_str(), 2, 2, pixels));
    // The project is the folder bare and its script sits in data below it. The missing files are
    // therefore expected under bare/data.
    const std::string folder = ::testing::TempDir() + "bare/data";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::string text;
    // Two handles are held back to get two different reasons: metal is named by no line at all,
    // while eye is named below by a line that cannot load.
    for (int scene = 0; scene < SceneCount; ++scene)
        for (const char* handle : DescribeScene(scene).handles)
            if (std::string(handle) != "eye" && std::string(handle) != "metal")
                text += std::string("LoadImage ") + handle + " " + picture + "\n";
    // The eye named with a file of no picture kind: the line is the reason.
    text += "LoadImage eye eye.mp4\n";
    std::FILE* file = std::fopen((folder + "/script.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
    const Output r = RunTool({"--check", folder + "/script.txt"});
    EXPECT_EQ(r.status, 1);
    const std::string script = folder + "/script.txt:0: ";
    const std::string project = ::testing::TempDir() + "bare/";
    // Each message is searched for on its own, so their order is free. The newline added in the
    // search makes sure that the message ends there.
    for (const std::string& expected :
         {script +
              "Scene 2 (molecule) needs a picture loaded as \"metal\": no LoadImage line loads it",
          script + "Scene 3 (eye montage) needs a picture loaded as \"eye\": the LoadImage line "
                   "that names it loads nothing (its file is not a .png or an .avi)",
          script + "Cannot open " + project + "data/png/load.png, which the loading screen shows",
          script + "Cannot open " + project +
              "data/cg/frag_wave.cg, which scene 5 (post-processing) runs",
          script + "Cannot open " + project +
              "data/3ds/molecyle.3ds, which scene 2 (molecule) draws"})
        EXPECT_NE(r.err.find(expected + "\n"), std::string::npos) << expected << "\n" << r.err;
    // The eye's line and the line under it, then the needs.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2 + 2 + 1 + ProgramFileCount + 1)
        << r.err;
}

// The check reads pictures, opens clips and decodes the music as playing
// would, and names the broken file and the reason.
TEST(CheckTool, BrokenAssetsAreReadAndNamed)
{
    // The expected text is a printf format whose %s receives the asset's path. The clip and music
    // cases stop before the reason, so its wording is left open there.
    const struct {
        const char* file;
        const char* contents;
        const char* line;
        const char* expected;
    } cases[] = {
        {"text.png", "not a picture at all", "LoadImage pic ",
         "Broken picture file %s: not a PNG file"},
        {"empty.png", "", "LoadImage pic ", "Broken picture file %s: empty file"},
        {"cut.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "LoadImage pic ",
         "Broken picture file %s: truncated"},
        {"text.avi", "RIFF but not a clip", "LoadImage clip ", "Broken clip file %s: "},
        {"text.ogg", "not a sound file", "LoadMusic ", "Broken music file %s"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteTestFile(c.file, c.contents);
        // The character at index 4 tells the commands apart: LoadMusic has M there and LoadImage
        // has I. Only the music line needs the two numbers after its file name.
        const std::string text =
            std::string(c.line) + path + (c.line[4] == 'M' ? " 125 4\n" : "\n");
        const Output r = RunTool({"--check", WriteTestFile("broken.txt", text)});
        EXPECT_EQ(r.status, 1) << c.file;
        char expected[512];
        std::snprintf(expected, sizeof expected, c.expected, path.c_str());
        EXPECT_NE(r.err.find(std::string("broken.txt:1: ") + expected), std::string::npos)
            << c.file << ": " << r.err;
    }
}

TEST(CheckTool, UnknownMusicTypesAreReported)
{
    // The file exists, so the failure must come from its type and not from opening it. The script
    // line below has no newline at its end and must still be read.
    const std::string wrong = WriteTestFile("song.xyz", "x");
    const Output w =
        RunTool({"--check", WriteTestFile("wrong.txt", "LoadMusic " + wrong + " 1 1")});
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find(":1: Unknown music type: " + wrong +
                         " (The file's format is not recognised/supported.)"),
              std::string::npos);
}

TEST(CheckTool, MissingScriptFileFails)
{
    const Output r = RunTool({"--check", "no/such/script.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "no/such/script.txt:0: Cannot open the script file\n");
}

TEST(TraceTool, OneJsonLinePerFrameUntilTheEnd)
{
    // The commands are deliberately not in time order: the one at 10 comes before those at 0. Each
    // must still act at its own time.
    const std::string path = WriteTestFile(
        "trace.txt", "=10 Set scene.3.RUN\n=0 Set scene.3.dbl.1 0.1\n=0 Set scene.3.lng.4 -7\n"
                     "=20 Trig scene.3.bool.2\nEnd =30\n");
    // The last step repeats once the list is used up: steps 0, 10, 10, 10 put the four frames at
    // 0, 10, 20 and 30.
    const Output r = RunTool({"--trace", path, "--dt", "0,10", "--scenes", "3"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string block = R"("lng":[0,0,0,0,-7],"bool":)";
    // RUN shows up as bool 0, set from frame 2 on. Trig sets bool 2 for frame 3 alone. The frame
    // that reaches End is still printed, with finished true. A step of 10 ms gives the 100 FPS in
    // the title.
    const std::string expected =
        R"({"frame":1,"dt":0,"now":0,"title":"Demo","sync":false,"finished":false,"blocks":{"3":{"dbl":[0,0.1,0,0,0,0,0,0,0,0],)" +
        block + R"([0,0,0,0,0,0,0,0,0,0,0,0]}}})" + "\n" +
        R"({"frame":2,"dt":10,"now":10,"title":"Position: #0, FPS: 100","sync":false,"finished":false,"blocks":{"3":{"dbl":[0,0.1,0,0,0,0,0,0,0,0],)" +
        block + R"([1,0,0,0,0,0,0,0,0,0,0,0]}}})" + "\n" +
        R"({"frame":3,"dt":10,"now":20,"title":"Position: #0, FPS: 100","sync":false,"finished":false,"blocks":{"3":{"dbl":[0,0.1,0,0,0,0,0,0,0,0],)" +
        block + R"([1,0,1,0,0,0,0,0,0,0,0,0]}}})" + "\n" +
        R"({"frame":4,"dt":10,"now":30,"title":"Position: #0, FPS: 100","sync":false,"finished":true,"blocks":{"3":{"dbl":[0,0.1,0,0,0,0,0,0,0,0],)" +
        block + R"([1,0,0,0,0,0,0,0,0,0,0,0]}}})" + "\n";
    EXPECT_EQ(r.out, expected);
}

TEST(TraceTool, FrameLimitDefaultScenesAndRoundTripDoubles)
{
    // This script has no End, so the frame limit is what stops the trace.
    const std::string path = WriteTestFile(
        "trace2.txt", "=0 Set scene.0.dbl.0 0.3\n=0 Fade scene.0.dbl.1 from 0 to 1 time =3\n");
    const Output r = RunTool({"--trace", path, "--frames", "2", "--dt", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    const std::string head = R"("blocks":{"0":{"dbl":[0.3,)";
    const size_t at = r.out.find(head);
    // The position is used as an offset into the text below, so the test has to stop here if the
    // head is not found.
    ASSERT_NE(at, std::string::npos) << r.out;
    // The printed fade value reads back to exactly the double the timeline holds.
    EXPECT_EQ(std::strtod(r.out.c_str() + at + head.size(), nullptr), 1.0 / 3.0 * 1.0);
    // Without --scenes the trace covers scene 5 but has no block for 6.
    EXPECT_NE(r.out.find(R"("5":{)"), std::string::npos);
    EXPECT_EQ(r.out.find(R"("6":{)"), std::string::npos);
}

TEST(TraceTool, FailedLoadPrintsNothingOnStdout)
{
    const Output r = RunTool({"--trace", WriteTestFile("bad.txt", "oops\n")});
    EXPECT_EQ(r.status, 1);
    // A reader of the frames must not receive a partial trace, so the complaint goes to the error
    // stream alone.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(":1: Syntax error\n    oops\n"), std::string::npos);
}

TEST(Options, BadCommandLinesAreRefused)
{
    // Only the presence of an error is asked for here; exact wording is checked in
    // ValuesAfterAnEqualsSignAndNearestNames.
    const std::vector<std::vector<std::string>> bad = {
        {"--nonsense"},
        {"--fixed-step"},
        {"--fixed-step", "x"},
        {"--trace", "one", "two"},
        {"--start", "40"},
        {"one", "two"},
        {"--trace", "s", "--dt", "1,,2"},
        {"--trace", "s", "--scenes", "64"},
        {"--trace", "s", "--dt", "0"},
        {"--windowed", "--fullscreen"},
        {"--edit", "--capture", "x.mp4"},
        {"--edit", "--check"},
        {"--edit", "--timeline-image", "t.png"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(ParseArgs(args).error.empty()) << args[0];
    // A zero step is allowed within a list, and the steps keep their order. The lone 0 without
    // --frames above is refused.
    const Options ok = ParseArgs({"--trace", "s", "--dt", "16,17,0", "--frames", "9"});
    EXPECT_TRUE(ok.error.empty());
    // Live play, on a screen or off it with --stats, takes it.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--fast", "--windowed"}, {"--fast", "--headless", "--stats"}, {"--fast", "--edit"}}) {
        const Options fast = ParseArgs(args);
        EXPECT_TRUE(fast.error.empty()) << fast.error;
        EXPECT_TRUE(fast.fast);
    }
    EXPECT_EQ(ok.traceDt, (std::vector<unsigned>{16, 17, 0}));
}

// GNU forms: --name=value for every option with a value, and the nearest
// option named for a misspelt one.
TEST(Options, ValuesAfterAnEqualsSignAndNearestNames)
{
    const Options equals =
        ParseArgs({"--capture=out.mp4", "--fps=30", "--start=#4", "--size=640x480"});
    ASSERT_TRUE(equals.error.empty()) << equals.error;
    EXPECT_EQ(equals.capture, "out.mp4");
    EXPECT_EQ(equals.fps, 30u);
    EXPECT_EQ(equals.start, "#4");
    EXPECT_EQ(equals.width, 640);
    // A value may itself hold an equals sign: only the first one splits.
    EXPECT_EQ(ParseArgs({"--start==2000"}).start, "=2000");
    // A tool's script after '=' is the script; a script may still follow a
    // picture given so.
    const struct {
        std::vector<std::string> args;
        // The flag the arguments must switch on, or null where the case has none to look at.
        bool Options::*mode;
        // The field that must receive the value. A script and a project folder given to a tool
        // both land in project.
        std::string Options::*field;
        const char* value;
    } accepted[] = {
        {{"--check=s.txt"}, &Options::check, &Options::project, "s.txt"},
        {{"--check=mine", "--strict"}, &Options::strict, &Options::project, "mine"},
        {{"--trace=s.txt", "--frames=2"}, &Options::trace, &Options::project, "s.txt"},
        {{"--timeline-image=t.png", "mine"}, nullptr, &Options::project, "mine"},
        {{"--new=mine"}, nullptr, &Options::newProject, "mine"},
        {{"--headless", "--frames-to=d"}, &Options::headless, &Options::framesTo, "d"},
        {{"-h"}, &Options::help, &Options::project, ""},
    };
    for (const auto& c : accepted) {
        const Options options = ParseArgs(c.args);
        EXPECT_EQ(options.error, "") << c.args[0];
        // The null test comes first because a null member pointer must not be applied to an
        // object.
        EXPECT_TRUE(!c.mode || options.*c.mode) << c.args[0];
        EXPECT_EQ(options.*c.field, c.value) << c.args[0];
    }

    // Messages are compared in full. A misspelt name gets a suggestion only when a known option is
    // close, and with --captur=x.mp4 the name is split from its value before the comparison.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"--captur", "x.mp4"}, "unknown option --captur; did you mean --capture?"},
        {{"--windwed"}, "unknown option --windwed; did you mean --windowed?"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--windowed=yes"}, "--windowed takes no value"},
        {{"--captur=x.mp4"}, "unknown option --captur; did you mean --capture?"},
        // An empty value is no value, never an option quietly left out.
        {{"--capture="}, "--capture needs a video file, such as night.mp4"},
        {{"--capture", ""}, "--capture needs a video file, such as night.mp4"},
        {{"--frames-to=", "--headless"}, "--frames-to needs a folder"},
        {{"--new="}, "--new needs a folder to make the project in"},
        {{"--timeline-image="}, "--timeline-image needs a picture file, such as timeline.png"},
        {{"--start="}, "--start needs a time: =MS or #BAR.BEAT"},
        {{"--check="},
         "--check= needs a script or project after '=' (or none: the project played)"},
        {{"--trace="},
         "--trace= needs a script or project after '=' (or none: the project played)"},
        {{"--check=a.txt", "b.txt"}, "one project at a time: a.txt and b.txt"},
        {{"--help=x"}, "--help takes no value"},
        {{"--headless", "--edit", "--frames-to", "d"},
         "--edit plays in a window until you close it: not with --headless"},
        {{"--headless", "--edit", "--stats"},
         "--edit plays in a window until you close it: not with --headless"},
        {{"--new", "mine", "--check"}, "--new makes a project and does nothing else"},
        {{"--new", "mine", "other"}, "--new makes a project and does nothing else"},
        {{"--fixed-step", "0"}, "--fixed-step needs a number of milliseconds, 1 or more"},
        {{"--fixed-step=0"}, "--fixed-step needs a number of milliseconds, 1 or more"},
        {{"--dt", "16"}, "--dt, --frames and --scenes are for --trace"},
        {{"--frames", "3"}, "--dt, --frames and --scenes are for --trace"},
        {{"--scenes=0,3"}, "--dt, --frames and --scenes are for --trace"},
        {{"--fast", "--capture", "x.mp4"},
         "--fast is for playing live: a video or frame files keep the full look"},
        {{"--fast", "--headless", "--frames-to", "d"},
         "--fast is for playing live: a video or frame files keep the full look"},
        {{"--fast", "--check"},
         "--fast is for playing: --check, --trace and --timeline-image draw no frame"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ParseArgs(c.args).error, c.error) << c.args[0];
}

// Authoring writes into the project's script: never into the presentation
// that comes with the program, which every other run still falls back to.
TEST(Options, EditNeedsAProjectOfItsOwn)
{
    namespace fs = std::filesystem;
    // The current folder belongs to the whole process, and other tests read relative paths such as
    // README.md, so it is kept here and put back at the end.
    const fs::path before = fs::current_path();
    const fs::path outside = fs::path(::testing::TempDir()) / "no-project-here";
    fs::create_directories(outside);
    const fs::path project = fs::path(::testing::TempDir()) / "edit-project";
    fs::create_directories(project / "data");
    WriteTestFile("edit-project/data/script.txt", "End =100\n");
    const struct {
        // A reference to one of the two local paths above, which outlive the table.
        const fs::path& standing;
        std::vector<std::string> args;
        const char* error; // "" for a project to play
    } cases[] = {
        {outside,
         {"--edit"},
         "--edit needs a project: there is none here; make one with demo --new DIR"},
        {outside, {"--check"}, ""},
        {outside, {"--windowed"}, ""},
        {project, {"--edit"}, ""},
        {outside, {"--edit", project.string()}, ""},
    };
    for (const auto& c : cases) {
        // The folder must be changed before UseProject runs, because without a project argument
        // the result depends on where the program stands.
        fs::current_path(c.standing);
        Options options = ParseArgs(c.args);
        // Parsing accepts every case, so the refusal of --edit outside a project has to come from
        // UseProject.
        EXPECT_EQ(options.error, "") << c.args[0];
        std::string error, note;
        // An empty expected error starts with the terminating zero, so the expression is true
        // exactly when UseProject should succeed.
        EXPECT_EQ(UseProject(options, error, note), !*c.error) << c.standing << " " << c.args[0];
        EXPECT_EQ(error, c.error) << c.standing << " " << c.args[0];
    }
    // The checks in the loop are EXPECT, which do not return early, so a failed case still reaches
    // this line.
    fs::current_path(before);
}

// The README's option table names every option --help lists.
TEST(Options, TheReadmeTableHasEveryOption)
{
    std::ifstream file("README.md");
    const std::string readme{std::istreambuf_iterator<char>(file), {}};
    const size_t begin = readme.find("### Options\n");
    ASSERT_NE(begin, std::string::npos) << "README.md is read from the repository's root";
    // The section runs up to the next heading of the same level. If it is the last one, find gives
    // npos and substr simply takes the rest of the text.
    const std::string table = readme.substr(begin, readme.find("\n### ", begin + 1) - begin);
    std::istringstream help(UsageText());
    int listed = 0;
    for (std::string line; std::getline(help, line);) {
        const size_t name = line.find_first_not_of(' ');
        // An option's line is indented by two to four spaces and starts with two dashes. A blank
        // line gives npos, which is above 4, and is skipped too.
        if (name < 2 || name > 4 || line.compare(name, 2, "--") != 0)
            continue;
        const std::string option = line.substr(name, line.find(' ', name) - name);
        ++listed;
        // The closing backquote or the space before a value must follow the name. Otherwise an
        // entry for --frames-to would also count as one for --frames.
        EXPECT_TRUE(table.find("`" + option + "`") != std::string::npos ||
                    table.find("`" + option + " ") != std::string::npos)
            << option << " is not in the README's option table";
    }
    // Guards the loop itself: if the layout of the help changed and no line matched, the checks
    // above would pass without looking at anything.
    EXPECT_GE(listed, 20);
    for (const OptionDef& option : AllOptions())
        EXPECT_NE(option.set, nullptr) << option.name << " fills nothing in Options";
}

// The help says the defaults the program uses.
TEST(Options, TheHelpTellsTheDefaultSize)
{
    const Options none = ParseArgs({});
    EXPECT_EQ(none.width, DefaultPictureWidth);
    EXPECT_EQ(none.height, DefaultPictureHeight);
    const std::string size =
        std::to_string(DefaultPictureWidth) + "x" + std::to_string(DefaultPictureHeight);
    const std::string help = UsageText();
    // The help states the size in two places, and both are compared with text built from the
    // constants, so changing a default without the help fails here.
    EXPECT_NE(help.find("(default " + size), std::string::npos) << help;
    EXPECT_NE(help.find("video (" + size + ", or --size)"), std::string::npos) << help;
}

} // namespace
