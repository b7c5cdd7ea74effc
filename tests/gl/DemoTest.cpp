// The demo's start-up and per-frame walk with recording effects, the
// loading screen's fades, and the background effect.
#include "GLHelpers.h"
#include "helpers/TestContext.h"
#include "unit/BoxRecorder.h"

#include "effects/BackgroundEffect.h"
#include "gl/GLWindow.h"
#include "show/Demo.h"
#include "show/LoadingScreen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Puts text into the test's temp folder and returns the full path, which the tests hand to Demo as
// its script. A second call with the same name overwrites the first file, so scripts that must
// coexist need different names.
std::string WriteScript(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs(text.c_str(), file);
    std::fclose(file);
    return path;
}

// Shared by the recording effects of one test: since they append to a single list, it shows the
// order of calls across effects and not just within each.
struct Journal {
    std::vector<std::string> lines;
};

// Turns each call from the demo into one journal line, so a test can compare a whole run with a
// list of strings. It keeps a reference to the journal, and the demo is given a bare pointer to
// the effect, so tests declare the journal first, then the effects, then the demo.
class RecordingEffect final : public Effect {
public:
    RecordingEffect(const char* effectName, Journal& log, int init = 0)
        : name(effectName), journal(log), initResult(init)
    {
    }
    virtual ~RecordingEffect() = default;

    int Init() override
    {
        // The suffix appears only if the texture registry pointer was already set when Init ran,
        // which is how the tests prove it is handed over beforehand.
        journal.lines.push_back(name + ".init" + (textures ? "+registry" : ""));
        return initResult;
    }
    int Shutdown() override
    {
        journal.lines.push_back(name + ".shutdown");
        return 0;
    }
    int Update(unsigned dt) override
    {
        // lng[0] is logged as the effect sees it during Update, so the line also shows whether the
        // timeline's value had arrived by then.
        journal.lines.push_back(name + ".update" + std::to_string(dt) +
                                " lng0=" + std::to_string(params.lng[0]));
        // Changes the effect's own copy of the run flag after the line is logged and before the
        // demo chooses whether to render it. If the demo trusted this copy, the render lines would
        // come out wrong.
        params.flag[0] = flipRunFlag ? !params.flag[0] : params.flag[0];
        return 0;
    }
    void Render() override { journal.lines.push_back(name + ".render"); }

    bool flipRunFlag = false;

private:
    std::string name;
    Journal& journal;
    // Returned by Init; the tests use 1 to make the demo's start-up stop at this effect.
    int initResult;
};

// With steps of 16 ms, the first frame comes before the =20 line, so b is updated but not drawn.
// The second reaches 32 ms, past both =20 and End, so b is drawn and Frame reports the finish.
TEST(Demo, EveryEffectUpdatesEveryFrameAndRendersOnTheTimelinesRunFlag)
{
    TestContext().clock.SetFixedStep(16);
    // Scene numbers follow the order of AddEffect: scene.0 is a and scene.1 is b. That is why only
    // b's lines show lng0=5, from the first frame on.
    const std::string script = WriteScript("demo.txt", "=0 Set scene.0.RUN\n"
                                                       "=0 Set scene.1.lng.0 5\n"
                                                       "=20 Set scene.1.RUN\n"
                                                       "End =32\n");
    Journal journal;
    RecordingEffect a("a", journal);
    RecordingEffect b("b", journal);
    a.flipRunFlag = true; // its own copy says stop; the timeline says run
    b.flipRunFlag = true; // its own copy says run; the timeline says stop at first
    Demo demo(TestContext(), &TestSounds(), script.c_str());
    demo.ShowLoading(false);
    demo.AddEffect(&a);
    demo.AddEffect(&b);
    ASSERT_EQ(demo.Init(), 0);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.init+registry", "b.init+registry"}));
    journal.lines.clear();

    EXPECT_EQ(demo.Frame(), FrameContinue);
    EXPECT_EQ(demo.Frame(), FrameFinished); // the last frame is still drawn
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"a.update16 lng0=0", "a.render", "b.update16 lng0=5",
                                        "a.update16 lng0=0", "a.render", "b.update16 lng0=5",
                                        "b.render"}));
    journal.lines.clear();
    EXPECT_EQ(demo.Shutdown(), 0);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.shutdown", "b.shutdown"}));
}

TEST(Demo, FailingInitStopsAtThatEffectAndABadScriptStopsBeforeAny)
{
    TestContext().clock.SetFixedStep(16);
    // An empty script is valid, so start-up gets as far as the effects and the failure can only
    // come from b.
    const std::string script = WriteScript("ok.txt", "");
    Journal journal;
    RecordingEffect a("a", journal);
    RecordingEffect b("b", journal, 1);
    RecordingEffect c("c", journal);
    Demo demo(TestContext(), &TestSounds(), script.c_str());
    demo.ShowLoading(false);
    demo.AddEffect(&a);
    demo.AddEffect(&b);
    demo.AddEffect(&c);
    EXPECT_EQ(demo.Init(), 1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.init+registry", "b.init+registry"}));
    // The registry goes to an effect just before its own Init, not to all of them up front: c
    // comes after the failing b and still has none.
    EXPECT_EQ(c.textures, nullptr);

    journal.lines.clear();
    BoxRecorder recorder;
    const std::string bad = WriteScript("bad.txt", "Sett scene.0.RUN\nLoadImage a missing.png\n"
                                                   "=0 Fade scene.0.dbl.0 from 0\n");
    Demo broken(TestContext(), &TestSounds(), bad.c_str());
    broken.ShowLoading(false);
    broken.AddEffect(&c);
    EXPECT_EQ(broken.Init(), 1);
    EXPECT_TRUE(journal.lines.empty());
    // Each error as the checker prints it, its note in the same box, in the
    // order the lines were read (a picture that does not open is said on
    // stderr, in no box).
    ASSERT_EQ(recorder.boxes.size(), 2u);
    // The message quotes the line in its expanded form: RUN in the script comes back as bool.0
    // true.
    EXPECT_EQ(recorder.boxes[0].text, bad + ":1: Syntax error\n    Sett scene.0.bool.0 true\n" +
                                          bad +
                                          ":1: note: unknown command Sett; did you mean Set?");
    EXPECT_EQ(recorder.boxes[1].text,
              bad + ":3: Missing to attribute\n    =0 Fade scene.0.dbl.0 from 0");
}

// Another music named by the script read again plays on from the moment,
// as the one it replaces did.
TEST(Demo, AReloadThatChangesTheMusicKeepsItPlaying)
{
    TestContext().clock.SetFixedStep(16);
    // Both versions of the script share this line and End, so the music's file name is the only
    // difference between them. End =60000 lies far beyond the few 16 ms frames drawn here.
    const char* const head = "Define _MUSIC_DIR=data/music/\n";
    const std::string script =
        WriteScript("music.txt", std::string(head) + "LoadMusic starter.ogg 120 4\nEnd =60000\n");
    Demo demo(TestContext(), &TestSounds(), script.c_str());
    demo.ShowLoading(false);
    ASSERT_EQ(demo.Init(), 0);
    demo.Frame();
    ASSERT_TRUE(TestSounds().Playing());
    // Reload takes the text itself. The file on disk is not rewritten and still names starter.ogg.
    const std::string changed = std::string(head) + "LoadMusic nightdrive.ogg 120 4\nEnd =60000\n";
    std::string problems;
    ASSERT_TRUE(demo.Reload(changed, problems)) << problems;
    EXPECT_EQ(demo.Host().MusicPath(), "data/music/nightdrive.ogg");
    EXPECT_TRUE(TestSounds().Playing());
    demo.SetPaused(true);
    // The text is the same as in the last reload, so what is tested here is only that reading it
    // again does not start the music while paused.
    ASSERT_TRUE(demo.Reload(changed, problems)) << problems;
    EXPECT_FALSE(TestSounds().Playing()); // held, as the editor asked
    // The same file saved again is read again, and held or played as the
    // timeline is.
    EXPECT_TRUE(demo.ReloadMusic(problems)) << problems;
    EXPECT_FALSE(TestSounds().Playing());
    demo.SetPaused(false);
    EXPECT_TRUE(demo.ReloadMusic(problems)) << problems;
    EXPECT_TRUE(TestSounds().Playing());
    EXPECT_EQ(demo.Shutdown(), 0);
}

// Threads of this process now.
size_t ProcessThreads()
{
    // Linux lists each thread of a process as a directory here. The count covers threads of the
    // libraries too, so only a comparison of two counts means anything.
    size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        count += task.is_directory() ? 1 : 0;
    return count;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so a reload on the
    // next line reads the complete file. Empty bytes leave a file of length zero.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string; the tests that read from data/ check for
    // that to say the setup script has not been run.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A clip saved over and over: each one it replaces goes with its
// decode-ahead thread, its open file and its texture.
TEST(Demo, AClipReloadedTwentyTimesLeavesNoThreadOrTextureBehind)
{
    TestContext().clock.SetFixedStep(16);
    const std::string script = WriteScript(
        "reload_clip.txt", "Define _IMG_DIR=data/\nLoadImage clip avi/avi_eyes.avi\nEnd =60000\n");
    Demo demo(TestContext(), &TestSounds(), script.c_str());
    demo.ShowLoading(false);
    ASSERT_EQ(demo.Init(), 0);
    demo.Frame();
    // Taken after a frame has been drawn with the clip loaded, so the clip's own thread is part of
    // the baseline. One thread left behind per reload would make the later count 20 higher.
    const size_t threads = ProcessThreads();
    std::string problems;
    for (int i = 0; i < 20; ++i) {
        demo.ReloadPictures({"clip"}, problems);
        demo.Frame();
    }
    EXPECT_EQ(problems, "");
    EXPECT_EQ(ProcessThreads(), threads);
    EXPECT_EQ(demo.Textures().ReplacedCount(), 0u);
    EXPECT_EQ(demo.Shutdown(), 0);
}

// A picture or clip saved broken (emptied, cut short, not a video) keeps the
// texture it had, says FILE: MESSAGE, and shows no box; saved whole again,
// it is read.
TEST(Demo, APictureOrClipSavedBrokenKeepsTheOneItHad)
{
    // One case: the name the script gives the picture, the full path of its file, and the bytes
    // that replace the good ones after loading.
    struct Saved {
        const char* handle;
        std::string file;
        std::string broken;
    };
    const std::string dir = ::testing::TempDir();
    const std::string png =
        ReadBytes(WriteTwoColourPng("reload_whole.png", 8, 8, {250, 0, 0}, {0, 0, 250}));
    const std::string avi = ReadBytes("data/avi/avi_eyes.avi");
    ASSERT_FALSE(avi.empty()) << "run tools/setup.sh";
    const Saved saved[] = {
        {"emptied", dir + "reload_emptied.png", ""},
        {"cut", dir + "reload_cut.png", png.substr(0, png.size() / 2)},
        {"clip", dir + "reload_clip.avi", "RIFF....AVI LIST not really a video"},
    };
    std::string text = "Define _IMG_DIR=" + dir + "\n";
    for (const Saved& s : saved) {
        WriteBytes(s.file, s.file.find(".avi") != std::string::npos ? avi : png);
        // The script names files relative to _IMG_DIR, so the folder is cut off the front: dir +
        // "reload_cut.png" becomes reload_cut.png.
        text += std::string("LoadImage ") + s.handle + " " + s.file.substr(dir.size()) + "\n";
    }
    const std::string script = WriteScript("broken_saves.txt", text + "End =60000\n");
    Demo demo(TestContext(), &TestSounds(), script.c_str());
    demo.ShowLoading(false);
    ASSERT_EQ(demo.Init(), 0);
    std::vector<std::string> handles;
    std::vector<const Texture*> before;
    for (const Saved& s : saved) {
        handles.push_back(s.handle);
        before.push_back(demo.Textures().Get(s.handle));
        ASSERT_NE(before.back(), nullptr);
        // A texture that had never loaded would also stay the same after a failed reload, so the
        // test must first know that each one is real.
        ASSERT_NE(before.back()->id, 0u) << s.handle;
        WriteBytes(s.file, s.broken);
    }

    // Created only after start-up, so that it covers just the reload.
    BoxRecorder boxes;
    std::string problems;
    demo.ReloadPictures(handles, problems);
    EXPECT_TRUE(boxes.boxes.empty());
    for (size_t i = 0; i < std::size(saved); ++i) {
        const Texture* kept = demo.Textures().Get(saved[i].handle);
        EXPECT_EQ(kept, before[i]) << saved[i].handle;
        // The same pointer is not enough: the GL texture behind it must not have been deleted
        // either.
        EXPECT_TRUE(glIsTexture(kept->id)) << saved[i].handle;
        EXPECT_NE(problems.find(saved[i].file + ": "), std::string::npos)
            << saved[i].handle << " in:\n"
            << problems;
    }
    // Each of the three failures adds exactly one line, ended by a newline.
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 3);

    for (const Saved& s : saved)
        WriteBytes(s.file, s.file.find(".avi") != std::string::npos ? avi : png);
    problems.clear();
    demo.ReloadPictures(handles, problems);
    EXPECT_EQ(problems, "");
    // A successful reload puts another Texture object under the handle. The old pointers are
    // therefore only compared here, never read through; code that holds a texture has to fetch it
    // again by its handle.
    for (size_t i = 0; i < std::size(saved); ++i)
        EXPECT_NE(demo.Textures().Get(saved[i].handle), before[i]) << saved[i].handle;
    EXPECT_EQ(demo.Textures().ReplacedCount(), 0u);
    EXPECT_EQ(demo.Shutdown(), 0);
}

// Music saved empty: the one playing plays on, and the reload says why
// without a box; saved whole again, it is read.
TEST(Demo, MusicSavedEmptyPlaysOnAndSaysWhyWithoutABox)
{
    TestContext().clock.SetFixedStep(16);
    const std::string dir = ::testing::TempDir();
    // A copy in the temp folder, so that the test can empty it without touching the music in
    // data/.
    const std::string music = dir + "saved_music.ogg";
    const std::string whole = ReadBytes("data/music/starter.ogg");
    ASSERT_FALSE(whole.empty()) << "run tools/setup.sh";
    WriteBytes(music, whole);
    const std::string script =
        WriteScript("saved_music.txt",
                    "Define _MUSIC_DIR=" + dir + "\nLoadMusic saved_music.ogg 120 4\nEnd =60000\n");
    Demo demo(TestContext(), &TestSounds(), script.c_str());
    demo.ShowLoading(false);
    ASSERT_EQ(demo.Init(), 0);
    demo.Frame();
    const unsigned stream = TestSounds().Stream();
    ASSERT_NE(stream, 0u);

    WriteBytes(music, "");
    BoxRecorder boxes;
    std::string problems;
    EXPECT_FALSE(demo.ReloadMusic(problems));
    // rfind with a start of 0 can only match at the beginning, so this checks that the problem
    // text starts with the file's path.
    EXPECT_EQ(problems.rfind(music + ": ", 0), 0u) << problems;
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(TestSounds().Stream(), stream); // the music that was there stays

    WriteBytes(music, whole);
    problems.clear();
    EXPECT_TRUE(demo.ReloadMusic(problems)) << problems;
    // Only a valid stream is required after the good reload; whether its number differs from the
    // old one is left open.
    EXPECT_NE(TestSounds().Stream(), 0u);
    EXPECT_TRUE(TestSounds().Playing());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(demo.Shutdown(), 0);
}

// Of the 70 calls the last six are ignored. The same effect counts again each time it is added,
// and Init is never called, so the journal plays no part.
TEST(Demo, SixtyFifthEffectIsIgnored)
{
    Journal journal;
    RecordingEffect effect("e", journal);
    Demo demo(TestContext(), &TestSounds());
    for (int i = 0; i < 70; ++i)
        demo.AddEffect(&effect);
    EXPECT_EQ(demo.EffectCount(), 64);
}

// Records the centre pixel of every presented frame.
struct Brightness {
    std::vector<int> centre;
    // Static, because the window takes a plain function and a user pointer; that pointer brings
    // back the object. The point 400, 300 is the middle of the 800 by 600 window, and index 0 is
    // the red channel.
    static void Hook(void* user)
    {
        static_cast<Brightness*>(user)->centre.push_back(ReadPixel(400, 300)[0]);
    }
};

TEST(LoadingScreen, FadesInAndOutOverOneHundredAndOneFramesEach)
{
    // Both colours are the same grey, so it does not matter which half of the picture the centre
    // pixel falls in.
    const std::string picture =
        WriteTwoColourPng("load.png", 256, 256, {200, 200, 200}, {200, 200, 200});
    Brightness seen;
    TestContext().window.SetPresentHook(&Brightness::Hook, &seen);
    {
        LoadingScreen screen(TestContext().window);
        screen.Load(picture.c_str());
        screen.FadeIn();
        ASSERT_EQ(seen.centre.size(), 101u);
        // The fade starts from full black, and its last frame reaches the picture's 200, give or
        // take one step of rounding.
        EXPECT_EQ(seen.centre.front(), 0);
        EXPECT_GE(seen.centre.back(), 199);
        // Half size: 128 of the 640 units, 160 of the window's 800 pixels.
        EXPECT_EQ(ReadPixel(400 + 78, 300)[0], seen.centre.back());
        // The picture ends 80 pixels from the centre, half of 160: 78 is still inside it and 82 is
        // already black.
        EXPECT_EQ(ReadPixel(400 + 82, 300)[0], 0);
        for (size_t i = 1; i < seen.centre.size(); ++i)
            EXPECT_GE(seen.centre[i], seen.centre[i - 1]);
        // Emptied so that the 101 frames counted below belong to the fade-out alone.
        seen.centre.clear();
        screen.FadeOut();
    }
    // The window is shared with other tests and seen ends with this one, so the hook must not stay
    // behind with a pointer to it.
    TestContext().window.SetPresentHook(nullptr, nullptr);
    ASSERT_EQ(seen.centre.size(), 101u);
    EXPECT_GE(seen.centre.front(), 199);
    EXPECT_LE(seen.centre.back(), 2);
}

TEST(BackgroundEffect, ClearsTheWholeWindowAndSetsASquareViewport)
{
    BackgroundEffect background;
    background.gl.window = &TestContext().window; // as the demo hands it down
    background.random = &TestContext().random;
    // A full viewport and a white window to start from, so the black pixel and the new sizes below
    // can only come from the effect.
    glViewport(0, 0, 800, 600);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    background.params.lng[0] = 300;
    background.Render();
    glFinish();
    // This point lies outside a square of 300, whether that sits in the window's corner or its
    // middle.
    EXPECT_EQ(ReadPixel(700, 500), (Rgb{0, 0, 0})); // the clear ignores the viewport
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Entries 2 and 3 are the width and height; where the square is placed is not checked.
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 300);
    // A side of -1 selects the whole window, so the viewport goes back from 300 by 300 to 800 by
    // 600.
    background.params.lng[0] = -1;
    background.Render();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

} // namespace
