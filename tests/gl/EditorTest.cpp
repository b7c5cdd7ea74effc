// The authoring mode on a real window: a reload keeps the time and swaps the
// events, a broken save keeps the old timeline and names the line, a jump
// lands on the state the fast-forward gives, pause holds the timeline while
// frames draw, and the loop wraps.
#include "GLHelpers.h"

#include "authoring/Editor.h"
#include "effects/Random.h"
#include "gl/GLWindow.h"
#include "show/Demo.h"
#include "show/Globals.h"
#include "show/Keyboard.h"
#include "show/Presentation.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Assets()
{
    std::ifstream real("data/script.txt");
    std::string line, text;
    while (std::getline(real, line))
        if (line.rfind("Define _IMG_DIR", 0) == 0 || line.rfind("LoadImage", 0) == 0)
            text += line + "\n";
    return text;
}

const char* const Timeline =
    "=0 Set scene.0.RUN\n=0 Set scene.1.RUN\n=0 Set scene.1.dbl.0 1\n"
    "=0 Set scene.3.RUN\n=0 Set scene.3.lng.0 5\n=0 Set scene.3.dbl.4 0.1\n"
    "=0 Set scene.4.RUN\n=0 Set scene.4.dbl.2 0.001\n"
    "=2000 Fade scene.3.dbl.0 from 0 to 1 time =4000\n"
    "DefinePattern 0 x.x.\n=0 UsePattern 0\nEnd =60000\n";

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = ::testing::TempDir() + "edited.txt";
        Save(Assets() + Timeline);
        SetFixedTimeStep(16);
        ResetRand();
        demo = std::make_unique<Demo>(GetWindow(), nullptr, path.c_str());
        fx = std::make_unique<Presentation>();
        fx->AddTo(*demo);
        editor = std::make_unique<Editor>(*demo, GetWindow());
        ASSERT_EQ(editor->Init(), 0);
    }
    void TearDown() override
    {
        editor->Shutdown();
        editor.reset();
        fx.reset();
        demo.reset();
    }
    void Save(const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            editor->Frame();
    }
    std::vector<double> StateNumbers() const
    {
        std::vector<double> n;
        for (int scene = 0; scene < 6; ++scene) {
            const EffectParams& b = *demo->Timeline().Params(scene);
            n.insert(n.end(), b.dbl, b.dbl + ParamsDblSlots);
            n.insert(n.end(), b.lng, b.lng + ParamsLngSlots);
            n.insert(n.end(), b.flag, b.flag + ParamsFlagSlots);
        }
        n.insert(n.end(),
                 {fx->road.roadScroll, fx->road.cameraClock, fx->particles.clock, fx->pupil.jitter,
                  fx->pupil.handClip->position, static_cast<double>(demo->Timeline().Now())});
        return n;
    }

    std::string path;
    std::unique_ptr<Demo> demo;
    std::unique_ptr<Presentation> fx;
    std::unique_ptr<Editor> editor;
};

TEST_F(EditorTest, AReloadKeepsTheTimeAndSwapsTheEvents)
{
    Frames(60);
    const unsigned before = demo->Timeline().Now();
    const Texture* eye = demo->Textures().Get("eye");
    Save(Assets() + Timeline + "=0 Set scene.3.lng.1 7\n");
    ASSERT_TRUE(editor->Reload()) << editor->Problems();
    EXPECT_LE(demo->Timeline().Now(), before);
    EXPECT_GT(demo->Timeline().Now() + 17, before);
    EXPECT_EQ(demo->Timeline().Params(3)->lng[1], 7);
    EXPECT_EQ(demo->Textures().Get("eye"), eye); // kept, not read again
}

TEST_F(EditorTest, ABrokenSaveKeepsTheOldTimelineAndNamesTheLine)
{
    Frames(30);
    const std::vector<double> before = StateNumbers();
    Save("=0 Set scene.0.RUN\nnonsense here\n");
    EXPECT_FALSE(editor->Reload());
    EXPECT_NE(editor->Problems().find(path + ":2: Syntax error"), std::string::npos)
        << editor->Problems();
    EXPECT_EQ(StateNumbers(), before);
    Save(""); // empty: a script without events is fine, but not a half-written one
    std::remove(path.c_str());
    EXPECT_FALSE(editor->Reload());
    EXPECT_NE(editor->Problems().find(path + ":0: Cannot open the script file"), std::string::npos);
    Frames(5); // still playing the old timeline
    EXPECT_EQ(demo->Timeline().Params(3)->lng[0], 5);
}

TEST_F(EditorTest, AJumpLandsWhereTheFastForwardDoes)
{
    Frames(100);
    demo->SeekTo(5000);
    const std::vector<double> jumped = StateNumbers();

    SetFixedTimeStep(16);
    ResetRand();
    Demo fresh(GetWindow(), nullptr, path.c_str());
    Presentation freshFx;
    freshFx.AddTo(fresh);
    fresh.SetBounds("=5000", "");
    ASSERT_EQ(fresh.Init(), 0);
    EXPECT_EQ(fresh.Timeline().Now(), demo->Timeline().Now());
    EXPECT_EQ(freshFx.road.cameraClock, fx->road.cameraClock);
    EXPECT_EQ(freshFx.particles.clock, fx->particles.clock);
    EXPECT_EQ(freshFx.pupil.jitter, fx->pupil.jitter);
    EXPECT_EQ(freshFx.pupil.handClip->position, fx->pupil.handClip->position);
    for (int scene = 0; scene < 6; ++scene)
        for (int i = 0; i < ParamsDblSlots; ++i)
            EXPECT_EQ(fresh.Timeline().Params(scene)->dbl[i], jumped[scene * 27 + i]);
}

TEST_F(EditorTest, PauseHoldsTheTimelineWhileFramesDraw)
{
    Frames(10);
    editor->Press(EditKeySpace, false);
    const unsigned held = demo->Timeline().Now();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Frames(10);
    EXPECT_EQ(demo->Timeline().Now(), held);
    EXPECT_NE(ReadPixel(5, 300), (Rgb{0, 0, 255})); // drawn over: scene 0 cleared it
    editor->Press(EditKeySpace, false);
    Frames(1);
    EXPECT_EQ(demo->Timeline().Now(), held + 16);
}

TEST_F(EditorTest, TheLoopWrapsFromItsEndToItsStart)
{
    Frames(20);
    editor->Press(EditKeyLoopStart, false);
    const unsigned start = demo->Timeline().Now();
    Frames(30);
    editor->Press(EditKeyLoopEnd, false);
    editor->Press(EditKeyLoop, false);
    ASSERT_TRUE(editor->Looping());
    unsigned lowest = demo->Timeline().Now();
    for (int i = 0; i < 10; ++i) {
        editor->Frame();
        lowest = std::min(lowest, demo->Timeline().Now());
    }
    EXPECT_LE(lowest, start + 16);
    EXPECT_GE(lowest + 16, start);
}

TEST_F(EditorTest, KeysMoveByBarsAndBeats)
{
    Frames(2);
    const Script& script = demo->Timeline();
    editor->Press(EditKeyPageDown, false);
    EXPECT_GT(script.Now() + 17, 8 * 1920u); // 125 beats a minute: 480 ms a beat
    const unsigned afterPage = script.Now();
    editor->Press(EditKeyLeft, true);
    EXPECT_GT(script.Now() + 17 + 480, afterPage);
    EXPECT_LE(script.Now() + 480, afterPage);
    editor->Press(EditKeyHome, false);
    EXPECT_EQ(script.Now(), 0u);
}

// Keys tapped between two frames, under load, as the window delivers them:
// Shift+Right still moves by a beat, and Escape still ends the run.
TEST_F(EditorTest, TapsBetweenTwoFramesStillCount)
{
    Frames(2);
    Keyboard& keyboard = GetKeyboard();
    keyboard.Reset();
    const unsigned before = demo->Timeline().Now();
    keyboard.KeyDown(EditKeyShift);
    keyboard.KeyDown(EditKeyRight);
    keyboard.KeyUp(EditKeyRight);
    keyboard.KeyUp(EditKeyShift);
    EXPECT_EQ(editor->Frame(), FrameContinue);
    EXPECT_GE(demo->Timeline().Now(), before + 480);
    EXPECT_LT(demo->Timeline().Now(), before + 480 + 2 * 17);
    keyboard.KeyDown(VirtualKeyEscape);
    keyboard.KeyUp(VirtualKeyEscape);
    EXPECT_FALSE(keyboard.IsKeyDown(VirtualKeyEscape));
    EXPECT_EQ(editor->Frame(), FrameStop);
}

} // namespace
