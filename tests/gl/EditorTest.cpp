// The authoring mode on a real window: a reload keeps the time and swaps the
// events, a broken save keeps the old timeline and names the line, a jump
// lands on the state the fast-forward gives, pause holds the timeline while
// frames draw, and the loop wraps. The overlay's strip, driven through the
// window's own event queue, at several window sizes: the wheel zooms, a
// click jumps to the bar under it, a drag on the ruler sets the loop, keys
// still reach the editor with the mouse over the strip; and the
// overlay, drawn after the frame, changes neither the frame nor the GL state.
#include "GLHelpers.h"
#include "helpers/TestContext.h"
#include "unit/BoxRecorder.h"

#include "authoring/Editor.h"
#include "decoding/PlatformPng.h"
#include "gl/GLWindow.h"
#include "script/SceneDescription.h"
#include "show/Demo.h"
#include "show/Keyboard.h"
#include "show/Presentation.h"
#include "show/RunLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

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
        if (path.empty()) // a fixture of its own may name another
            path = ::testing::TempDir() + "edited.txt";
        Save(Assets() + Timeline);
        TestContext().clock.SetFixedStep(16);
        ResetRand();
        demo = std::make_unique<Demo>(TestContext(), nullptr, path.c_str());
        demo->ShowLoading(false);
        fx = std::make_unique<Presentation>();
        fx->AddTo(*demo);
        editor = std::make_unique<Editor>(*demo, TestContext());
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
    std::string File() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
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
        n.insert(n.end(), {fx->road.roadScroll, fx->road.cameraClock, fx->particles.clock,
                           fx->pupil.jitter, fx->pupil.pictures[MontageHandClip]->position,
                           static_cast<double>(demo->Timeline().Now())});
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
    EXPECT_EQ(demo->Timeline().Now(), before);
    EXPECT_EQ(demo->Timeline().Params(3)->lng[1], 7);
    EXPECT_EQ(demo->Textures().Get("eye"), eye); // kept, not read again
}

// A handle pointed at another file in the saved script is drawn from that
// file after the reload; the others keep their pictures.
TEST_F(EditorTest, AReloadDrawsAHandleFromItsNewFile)
{
    Frames(10);
    Texture* const* const pictures = fx->pupil.pictures;
    Texture* const oldEye = pictures[MontageEye];
    Texture* const pupil = pictures[MontagePupil];
    ASSERT_EQ(oldEye, demo->Textures().Get("eye"));
    std::string assets = Assets();
    const size_t at = assets.find("LoadImage eye png/eye.png");
    ASSERT_NE(at, std::string::npos) << "data/script.txt loads the eye elsewhere";
    assets.replace(at, std::string("LoadImage eye png/eye.png").size(),
                   "LoadImage eye png/pupil.png");
    Save(assets + Timeline);
    ASSERT_TRUE(editor->Reload()) << editor->Problems();
    EXPECT_NE(demo->Textures().Get("eye"), oldEye);
    EXPECT_EQ(pictures[MontageEye], demo->Textures().Get("eye"));
    EXPECT_EQ(pictures[MontagePupil], pupil);
    EXPECT_EQ(fx->road.pictures[RoadStrip], demo->Textures().Get("road"));
}

// A picture saved while the timeline plays is read again within a moment
// and drawn by its scene, the moment held (paused here); nothing else is
// read again.
TEST_F(EditorTest, APictureSavedWhilePlayingIsDrawnFromItsNewFile)
{
    const std::string eye = ::testing::TempDir() + "saved_eye.png";
    const auto writePicture = [&eye](int side) {
        const std::vector<std::uint8_t> pixels(static_cast<size_t>(side * side * 3), 200);
        return PlatformWritePng(eye.c_str(), side, side, pixels.data());
    };
    ASSERT_TRUE(writePicture(4));
    // Scripts name pictures under data/.
    const std::string named =
        std::filesystem::relative(eye, std::filesystem::current_path() / "data").string();
    Save(Assets() + "LoadImage eye " + named + "\n" + Timeline);
    ASSERT_TRUE(editor->Reload()) << editor->Problems();
    Frames(5);
    editor->Press(EditKeySpace, false);
    const unsigned held = demo->Timeline().Now();
    const Texture* before = demo->Textures().Get("eye");
    const Texture* pupil = demo->Textures().Get("pupil");
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->width, 4);

    ASSERT_TRUE(writePicture(8));
    for (int i = 0; i < 200 && demo->Textures().Get("eye") == before; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    const Texture* after = demo->Textures().Get("eye");
    ASSERT_NE(after, before) << "the saved picture was not read again";
    EXPECT_EQ(after->width, 8);
    EXPECT_EQ(fx->pupil.pictures[MontageEye], after);
    EXPECT_EQ(demo->Textures().Get("pupil"), pupil);
    EXPECT_EQ(demo->Timeline().Now(), held);
    std::remove(eye.c_str());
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

// A jump lands on the millisecond it names, in the state a jump from any
// other moment gives: the effects, clips and generator brought there afresh.
TEST_F(EditorTest, AJumpLandsExactlyOnItsTimeFromAnywhere)
{
    Frames(100);
    demo->SeekTo(5000);
    EXPECT_EQ(demo->Timeline().Now(), 5000u);
    const std::vector<double> jumped = StateNumbers();

    TestContext().clock.SetFixedStep(16);
    ResetRand();
    Demo fresh(TestContext(), nullptr, path.c_str());
    fresh.ShowLoading(false);
    Presentation freshFx;
    freshFx.AddTo(fresh);
    ASSERT_EQ(fresh.Init(), 0);
    for (int i = 0; i < 7; ++i)
        fresh.Frame();
    fresh.SeekTo(5000);
    EXPECT_EQ(fresh.Timeline().Now(), 5000u);
    EXPECT_EQ(freshFx.road.cameraClock, fx->road.cameraClock);
    EXPECT_EQ(freshFx.particles.clock, fx->particles.clock);
    EXPECT_EQ(freshFx.pupil.jitter, fx->pupil.jitter);
    EXPECT_EQ(freshFx.pupil.pictures[MontageHandClip]->position,
              fx->pupil.pictures[MontageHandClip]->position);
    for (int scene = 0; scene < 6; ++scene)
        for (int i = 0; i < ParamsDblSlots; ++i)
            EXPECT_EQ(fresh.Timeline().Params(scene)->dbl[i], jumped[scene * 27 + i]);
}

// Paused, a reload holds the very frame; a good reload's warnings stay to be
// shown with it.
TEST_F(EditorTest, APausedReloadHoldsTheFrameAndKeepsItsWarnings)
{
    Frames(40);
    editor->Press(EditKeySpace, false);
    const unsigned held = demo->Timeline().Now();
    for (int i = 0; i < 3; ++i) {
        Save(Assets() + Timeline + "=0 Set scene.0.bool.1 True\n");
        ASSERT_TRUE(editor->Reload()) << editor->Problems();
        Frames(2);
        EXPECT_EQ(demo->Timeline().Now(), held);
    }
    EXPECT_NE(editor->Problems().find("warning: bool value True is read as false"),
              std::string::npos)
        << editor->Problems();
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
    Keyboard& keyboard = TestContext().keyboard;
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

// The mouse as the window system reports it: the pointer moved, and a
// button event queued for the next pump.
void Pointer(float x, float y)
{
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), static_cast<int>(x), static_cast<int>(y));
    SDL_PumpEvents();
}

void Button(bool down, float x, float y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<int>(x);
    event.button.y = static_cast<int>(y);
    event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

void Key(SDL_Keycode key)
{
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
    }
}

void Wheel(int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

class EditorOverlayTest : public EditorTest {
protected:
    void TearDown() override
    {
        Size(800, 600);
        EditorTest::TearDown();
    }
    WindowLoopHost windowHost{TestContext().window};
    // One pass of the run loop: messages, the frame, the overlay, the swap.
    void Pass()
    {
        PumpMessages(windowHost, TestContext());
        editor->Frame();
        TestContext().window.SwapBuffers();
    }
    // The window made this size, as the window system tells it.
    void Size(int width, int height)
    {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
        for (int i = 0; i < 200 && (TestContext().window.width != width ||
                                    TestContext().window.height != height);
             ++i) {
            SDL_Delay(5);
            PumpMessages(windowHost, TestContext());
        }
        ASSERT_EQ(TestContext().window.width, width);
        ASSERT_EQ(TestContext().window.height, height);
    }
    // A drag along a row, held: the press comes again on every pass while the
    // pointer moves. What it asks for is done at the start of the last pass.
    void Drag(float from, float to, float y)
    {
        for (int step = 0; step <= 4; ++step) {
            const float x = from + (to - from) * static_cast<float>(step) / 4.0f;
            Pointer(x, y);
            Button(true, x, y);
            Pass();
        }
        Button(false, to, y);
        Pass();
        Pass();
    }
    float StripTop() const
    {
        return static_cast<float>(TestContext().window.height) -
               TimelineStrip::Height(static_cast<int>(editor->Source().timeline.lanes.size()));
    }
};

// At any window size (with bars beside or above the picture), and at any
// zoom the wheel chooses over the strip, the strip lies along the window's
// bottom, and a click lands on the bar drawn under the pointer.
TEST_F(EditorOverlayTest, TheWheelZoomsAndAClickJumpsToTheBarUnderIt)
{
    struct Case {
        int width, height;
        int notches; // wheel turns over the strip, one a frame
        int zoom;    // then shown
        int bar;     // the click's, as a page of that zoom from the playhead
    };
    const Case cases[] = {
        {800, 600, 0, 0, 10},  {800, 600, 0, 0, 3},   {800, 600, 0, 0, 27}, // the whole piece
        {800, 600, 3, 3, 5},   {800, 600, 2, 5, 1},   {800, 600, -1, 4, 2}, // 8, 2, 4 bars
        {800, 450, -9, 0, 22}, {800, 450, 2, 2, 13},  // a 16:9 window: bars left and right
        {800, 700, 1, 3, 4},   {1024, 600, -1, 2, 9}, // bars above and below; wider
    };
    ASSERT_EQ(TestContext().window.width, 800);
    Pass();
    ASSERT_EQ(editor->Source().timeline.lanes.size(), 4u);
    const TimelineModel& timeline = editor->Source().timeline;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " zoom " +
                     std::to_string(c.zoom) + " bar " + std::to_string(c.bar));
        Size(c.width, c.height);
        Pass(); // the overlay laid out at this size, as a person sees it before acting
        const float y = StripTop() + TimelineStrip::RulerHeight + 30.0f; // on the waveform
        Pointer(400.0f, y);
        for (int i = 0; i < std::abs(c.notches); ++i) {
            Wheel(c.notches > 0 ? 1 : -1);
            Pass();
        }
        Pass();
        ASSERT_EQ(editor->Strip().Zoom(), c.zoom);
        // The page the playhead is on, over the plot at this width.
        const StripScale view =
            StripScaleAt(c.zoom, demo->Timeline().Now(), timeline, TimelineStrip::PlotLeft(),
                         TimelineStrip::PlotRight(c.width));
        const unsigned target =
            static_cast<unsigned>(std::floor(view.fromMs / 1920.0) + c.bar) * 1920u;
        ASSERT_LT(target, view.toMs);
        const float x = view.X(target);
        Pointer(x, y);
        Button(true, x, y);
        Pass(); // the overlay sees the press and asks for the jump
        Button(false, x, y);
        Pass(); // the jump, then this frame
        const unsigned now = demo->Timeline().Now();
        EXPECT_LE(now, target + 16);
        EXPECT_GE(now + 16, target);

        // The playhead is drawn there, from the strip's top to the window's bottom.
        editor->Frame();
        editor->DrawOverlay();
        const int column = static_cast<int>(std::floor(view.X(demo->Timeline().Now())));
        const auto red = [&](float fromTop) {
            unsigned char rgb[3 * 3];
            glReadPixels(column - 1, c.height - 1 - static_cast<int>(fromTop), 3, 1, GL_RGB,
                         GL_UNSIGNED_BYTE, rgb);
            for (int i = 0; i < 3; ++i)
                if (rgb[3 * i] > 200 && rgb[3 * i + 1] < 130 && rgb[3 * i + 2] < 130)
                    return true;
            return false;
        };
        EXPECT_TRUE(red(StripTop() + 5.0f));
        EXPECT_TRUE(red(static_cast<float>(c.height) - 2.0f));
    }
    // Keys with the mouse over the strip still reach the editor.
    Key(SDLK_l);
    Pass();
    EXPECT_TRUE(editor->Looping());
    Key(SDLK_h);
    Pass();
    EXPECT_FALSE(editor->OverlayShown());
}

TEST_F(EditorOverlayTest, ADragOnTheRulerSetsTheLoop)
{
    editor->Strip().SetZoom(3); // eight bars: 0 to 7 around the playhead
    Pass();
    const StripScale& scale = editor->Strip().Scale();
    ASSERT_EQ(scale.fromMs, 0.0);
    const float y = StripTop() + TimelineStrip::RulerHeight / 2;
    Drag(scale.X(2 * 1920.0), scale.X(5 * 1920.0 + 480.0), y);
    EXPECT_TRUE(editor->Looping());
    EXPECT_EQ(editor->LoopStart(), 2 * 1920u);
    EXPECT_EQ(editor->LoopEnd(), 5 * 1920u + 480u);
}

// Keys held together, as the window system reports them.
void Chord(std::initializer_list<SDL_Keycode> keys)
{
    const auto push = [](Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
    };
    for (const SDL_Keycode key : keys)
        push(SDL_KEYDOWN, key);
    for (const SDL_Keycode key : keys)
        push(SDL_KEYUP, key);
}

// A key as the window system reports it, pressed and let go with the
// modifiers given.
void Typed(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    const auto push = [](Uint32 type, SDL_Keycode sym, Uint16 held) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        event.key.keysym.mod = held;
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
    };
    if (mod & KMOD_CTRL)
        push(SDL_KEYDOWN, SDLK_LCTRL, mod);
    push(SDL_KEYDOWN, key, mod);
    push(SDL_KEYUP, key, mod);
    if (mod & KMOD_CTRL)
        push(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
}

void TextTyped(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    event.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

// While the slot panel's value field is typed into, its keys are its own:
// Left moves its cursor and not the playhead, Ctrl+Z undoes its text and not
// the last edit of the file, Escape puts it away and does not end the run;
// a value that does not read says so, and Enter writes one that does at the
// beat where typing began, even if the playhead has moved on since.
TEST_F(EditorOverlayTest, KeysTypedIntoTheValueFieldAreItsAlone)
{
    for (int i = 0; i < 70; ++i)
        Pass(); // 1.12 s: in beat 2, from 960
    const EntryList<SceneSlot> described = DescribeScene(3).slots;
    int slot = -1;
    for (int i = 0; i < described.count; ++i)
        if (described[i].type == ValueDbl && described[i].index == 4)
            slot = i;
    ASSERT_GE(slot, 0);
    // An edit of the file to undo: a value given at this beat.
    SlotRequest request;
    request.set = true;
    request.scene = 3;
    request.slot = {ValueDbl, 4};
    request.value = 0.25;
    request.atMs = demo->Timeline().Now();
    editor->Request(request);
    Pass();
    const std::string edited = File();
    ASSERT_NE(edited.find("=960 Set scene.3.dbl.4 0.25\n"), std::string::npos)
        << editor->LastEdit();

    editor->Slots().Pick(3, slot);
    Pass();
    const auto typing = [&] {
        editor->Slots().StartTyping("0.1");
        for (int i = 0; i < 3; ++i)
            Pass(); // the field takes the keyboard
        ASSERT_EQ(editor->Slots().Field(), SlotPanelModel::FieldTyping);
    };
    typing();
    demo->SetPaused(true);
    const unsigned at = demo->Timeline().Now();
    Typed(SDLK_LEFT);
    Pass();
    Typed(SDLK_z, KMOD_LCTRL);
    Pass();
    EXPECT_EQ(demo->Timeline().Now(), at);
    EXPECT_EQ(File(), edited) << editor->LastEdit();
    EXPECT_EQ(editor->Slots().Field(), SlotPanelModel::FieldTyping);

    Typed(SDLK_a, KMOD_LCTRL);
    Pass();
    TextTyped("0.60.8");
    Pass();
    Typed(SDLK_RETURN);
    Pass();
    Pass();
    EXPECT_STREQ(editor->Slots().TypedError(), "\"0.60.8\" is not a number");
    EXPECT_EQ(File(), edited);

    // The playhead moves on; the value goes where typing began.
    demo->SetPaused(false);
    for (int i = 0; i < 60; ++i)
        Pass();
    ASSERT_GE(demo->Timeline().Now(), 1440u);
    demo->SetPaused(true);
    Typed(SDLK_a, KMOD_LCTRL);
    Pass();
    TextTyped("0.5");
    Pass();
    Typed(SDLK_RETURN);
    Pass();
    Pass();
    EXPECT_EQ(editor->Slots().Field(), SlotPanelModel::FieldIdle);
    std::string expected = edited;
    expected.replace(expected.find("0.25\n"), 5, "0.5\n");
    EXPECT_EQ(File(), expected) << editor->LastEdit();

    typing();
    Typed(SDLK_ESCAPE);
    PumpMessages(windowHost, TestContext());
    EXPECT_EQ(editor->Frame(), FrameContinue);
    TestContext().window.SwapBuffers();
    Pass();
    EXPECT_EQ(editor->Slots().Field(), SlotPanelModel::FieldIdle);
    EXPECT_EQ(File(), expected);
}

// A fade dragged on the strip with the mouse: the file's only change is its
// time token (then its length token), in its own notation; Ctrl+Z and
// Ctrl+Shift+Z give the file back byte for byte; and a file another editor
// changed is read, never overwritten.
TEST_F(EditorOverlayTest, DraggingAnEventRewritesItsTokenAlone)
{
    const std::string original = File();
    editor->Strip().SetZoom(3); // eight bars from 0
    Pass();
    const StripScale& scale = editor->Strip().Scale();
    ASSERT_EQ(scale.fromMs, 0.0);
    const std::vector<TimelineLane>& lanes = editor->Source().timeline.lanes;
    const auto lane = std::find_if(lanes.begin(), lanes.end(),
                                   [](const TimelineLane& l) { return l.scene == 3; });
    ASSERT_NE(lane, lanes.end());
    const float y = StripTop() + TimelineStrip::LanesOffset() +
                    TimelineStrip::LaneHeight * (static_cast<float>(lane - lanes.begin()) + 0.5f);
    const auto drag = [&](float from, float to) { Drag(from, to, y); };
    const std::string fade = "=2000 Fade scene.3.dbl.0 from 0 to 1 time =4000\n";
    ASSERT_NE(original.find(fade), std::string::npos);
    const auto with = [&](const std::string& line) {
        std::string text = original;
        text.replace(text.find(fade), fade.size(), line);
        return text;
    };

    // A bar later (about), moved by whole beats: off the beat as it was.
    drag(scale.X(2000.0), scale.X(2000.0 + 1900.0));
    const std::string moved = with("=3920 Fade scene.3.dbl.0 from 0 to 1 time =4000\n");
    EXPECT_EQ(File(), moved) << editor->LastEdit();
    EXPECT_EQ(editor->Source().text, moved); // read at once
    // Its end, now at 7920, dragged about four beats on.
    drag(editor->Strip().Scale().X(7920.0), editor->Strip().Scale().X(9780.0));
    const std::string longer = with("=3920 Fade scene.3.dbl.0 from 0 to 1 time =5920\n");
    EXPECT_EQ(File(), longer) << editor->LastEdit();

    Chord({SDLK_LCTRL, SDLK_z});
    Pass();
    EXPECT_EQ(File(), moved);
    Chord({SDLK_LCTRL, SDLK_z});
    Pass();
    EXPECT_EQ(File(), original);
    Chord({SDLK_LCTRL, SDLK_LSHIFT, SDLK_z});
    Pass();
    EXPECT_EQ(File(), moved);

    // Another editor's save wins: whether the drag comes before the editor
    // has read it or after, the drag writes nothing over it, and it is read.
    const std::string theirs = with("=0 Fade scene.3.dbl.0 from 0 to 1 time =4000\n");
    Save(theirs);
    drag(scale.X(3920.0), scale.X(3920.0 + 960.0));
    for (int i = 0; i < 100 && editor->Source().text != theirs; ++i) {
        SDL_Delay(10);
        Pass();
    }
    EXPECT_EQ(File(), theirs);
    EXPECT_EQ(editor->Source().text, theirs);
}

// A value given in the slot panel at the playhead: a Set line at the beat
// the playhead is in, read at once, so the paused frame shows it; given
// again at that beat, the same line's value is rewritten.
TEST_F(EditorTest, AValueSetInThePanelIsWrittenAtThePlayheadsBeat)
{
    Frames(80); // 1.28 s: beat 2 began at 960
    demo->SetPaused(true);
    const std::string original = File();
    SlotRequest request;
    request.set = true;
    request.scene = 3;
    request.slot = {ValueDbl, 4};
    request.value = 0.25;
    request.atMs = demo->Timeline().Now(); // as the panel asks: where the field took it
    editor->Request(request);
    Frames(1);
    const std::string added = "=960 Set scene.3.dbl.4 0.25\n";
    // After the scene's last line at or before that beat.
    std::string expected = original;
    const std::string anchor = "=0 Set scene.3.dbl.4 0.1\n";
    ASSERT_NE(expected.find(anchor), std::string::npos);
    expected.insert(expected.find(anchor) + anchor.size(), added);
    EXPECT_EQ(File(), expected) << editor->LastEdit();
    EXPECT_EQ(demo->Timeline().Params(3)->dbl[4], 0.25);
    request.value = -2;
    editor->Request(request);
    Frames(1);
    expected.replace(expected.find(added), added.size(), "=960 Set scene.3.dbl.4 -2\n");
    EXPECT_EQ(File(), expected) << editor->LastEdit();
    EXPECT_EQ(demo->Timeline().Params(3)->dbl[4], -2.0);
}

TEST_F(EditorOverlayTest, TheOverlayLeavesTheGLStateAsItFoundIt)
{
    Frames(3);
    // State the effects carry from one frame to the next, some of it away
    // from its default, as a scene may leave it.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_GEN_S);
    glDisable(GL_BLEND);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    const GLenum caps[] = {GL_TEXTURE_2D, GL_BLEND,         GL_DEPTH_TEST, GL_SCISSOR_TEST,
                           GL_CULL_FACE,  GL_TEXTURE_GEN_S, GL_LIGHTING,   GL_ALPHA_TEST};
    const auto state = [&] {
        std::vector<double> numbers;
        for (const GLenum cap : caps)
            numbers.push_back(glIsEnabled(cap));
        GLint ints[4];
        glGetIntegerv(GL_VIEWPORT, ints);
        numbers.insert(numbers.end(), ints, ints + 4);
        for (const GLenum name : {GL_CURRENT_PROGRAM, GL_TEXTURE_BINDING_2D, GL_MATRIX_MODE,
                                  GL_BLEND_SRC, GL_BLEND_DST, GL_ACTIVE_TEXTURE}) {
            glGetIntegerv(name, ints);
            numbers.push_back(ints[0]);
        }
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        numbers.insert(numbers.end(), colour, colour + 4);
        GLfloat matrix[16];
        glGetFloatv(GL_PROJECTION_MATRIX, matrix);
        numbers.insert(numbers.end(), matrix, matrix + 16);
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        numbers.insert(numbers.end(), matrix, matrix + 16);
        return numbers;
    };
    const std::vector<double> before = state();
    std::vector<unsigned char> frame(800 * 600 * 3), overlaid(800 * 600 * 3);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    editor->DrawOverlay();
    EXPECT_EQ(state(), before);
    // It was drawn: the strip covers the bottom of the window.
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, overlaid.data());
    EXPECT_NE(frame, overlaid);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_GEN_S);
}

// A script saved with a handle pointed at a broken file: the picture drawn
// stays, the readout says which file and why, and no box stops the editor.
TEST_F(EditorTest, AHandleGivenABrokenFileKeepsItsPictureWithoutABox)
{
    const std::string clip = ::testing::TempDir() + "broken_eye.avi";
    std::ofstream(clip, std::ios::binary | std::ios::trunc) << "RIFF....AVI LIST not a video";
    const std::string named =
        std::filesystem::relative(clip, std::filesystem::current_path() / "data").string();
    Texture* const eye = demo->Textures().Get("eye");
    BoxRecorder boxes;
    Save(Assets() + "LoadImage eye " + named + "\n" + Timeline);
    ASSERT_TRUE(editor->Reload()) << editor->Problems();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(demo->Textures().Get("eye"), eye);
    EXPECT_EQ(fx->pupil.pictures[MontageEye], eye);
    EXPECT_NE(editor->Problems().find("data/" + named + ": "), std::string::npos)
        << editor->Problems();
    EXPECT_EQ(demo->Host().LoadedImages().at("eye"), "data/" + named); // followed, read when mended
    std::remove(clip.c_str());
}

// Saves from other editors in every style are read, each once it settles:
// two parts written 200 ms apart are one save (the half file is never
// reported), and the script and a picture saved in one instant are both read.
TEST_F(EditorTest, SavesOfEveryStyleAreRead)
{
    const auto until = [&](auto done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            Frames(1);
            SDL_Delay(5);
        }
        return done();
    };
    const auto reads = [&](const std::string& text) {
        return until([&] { return editor->Source().text == text; });
    };
    // In place, and a new file renamed over it.
    std::string text = Assets() + Timeline + "=0 Set scene.3.lng.1 1\n";
    Save(text);
    EXPECT_TRUE(reads(text));
    text += "=0 Set scene.3.lng.1 2\n";
    std::ofstream(path + ".new", std::ios::trunc) << text;
    std::filesystem::rename(path + ".new", path);
    EXPECT_TRUE(reads(text));

    // In two parts: the first alone does not read.
    const unsigned generation = editor->Source().generation;
    text += "=0 Set scene.3.lng.1 3\n";
    const size_t half = text.size() - 8;
    std::ofstream(path, std::ios::trunc) << text.substr(0, half);
    const Uint32 firstPart = SDL_GetTicks();
    Uint32 lastFrame = firstPart;
    while (lastFrame - firstPart < 200) {
        Frames(1);
        SDL_Delay(5);
        lastFrame = SDL_GetTicks();
    }
    // On a machine so loaded that the frames took past the quiet time, the
    // half file has been quiet that long and is rightly reported.
    if (lastFrame - firstPart < Editor::QuietMs) {
        EXPECT_EQ(editor->Problems(), "") << "a save half made was reported";
        EXPECT_EQ(editor->Source().generation, generation);
    }
    std::ofstream(path, std::ios::app) << text.substr(half);
    EXPECT_TRUE(reads(text));
    EXPECT_EQ(editor->Problems(), "");

    // A script and a picture saved at once.
    const std::filesystem::path pictures =
        std::filesystem::path(::testing::TempDir()) / "saved_all_pictures";
    std::filesystem::create_directories(pictures);
    const std::string eye = (pictures / "eye.png").string();
    const auto writePicture = [&eye](int side) {
        const std::vector<std::uint8_t> pixels(static_cast<size_t>(side * side * 3), 90);
        return PlatformWritePng(eye.c_str(), side, side, pixels.data());
    };
    ASSERT_TRUE(writePicture(4));
    const std::string named =
        std::filesystem::relative(eye, std::filesystem::current_path() / "data").string();
    text = Assets() + "LoadImage eye " + named + "\n" + Timeline;
    Save(text);
    ASSERT_TRUE(reads(text));
    ASSERT_EQ(demo->Textures().Get("eye")->width, 4);
    text += "=0 Set scene.3.lng.1 4\n";
    Save(text);
    ASSERT_TRUE(writePicture(8));
    EXPECT_TRUE(reads(text));
    EXPECT_TRUE(until([&] { return demo->Textures().Get("eye")->width == 8; }))
        << "the picture saved with the script was not read";
    // Its folder removed, and made again with the picture.
    std::filesystem::remove_all(pictures);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(writePicture(16));
    EXPECT_TRUE(until([&] { return demo->Textures().Get("eye")->width == 16; }))
        << "the picture in a folder made again was not read";

    // A failed save is reported once it stays so, and a good one after it
    // clears the report.
    Save("=0 Set scene.0.RUN\nnonsense here\n");
    EXPECT_TRUE(until([&] { return !editor->Problems().empty(); }));
    EXPECT_NE(editor->Problems().find(":2: Syntax error"), std::string::npos) << editor->Problems();
    Save(text + "// mended\n");
    EXPECT_TRUE(reads(text + "// mended\n"));
    EXPECT_EQ(editor->Problems(), "");
    std::filesystem::remove_all(pictures);
}

// An edit is made on the reading it was asked on or not at all, is written
// only when the whole script it gives reads, and never over a file its
// author may not write.
TEST_F(EditorTest, AnEditThatCannotBeMadeWellWritesNothing)
{
    Frames(80);
    demo->SetPaused(true);
    SlotRequest value;
    value.set = true;
    value.scene = 3;
    value.slot = {ValueDbl, 4};
    value.value = 0.75;
    value.atMs = demo->Timeline().Now();

    // Asked on a reading the script has moved on from.
    editor->Request(value);
    const std::string moved = "// a line before every other\n" + File();
    Save(moved);
    ASSERT_TRUE(editor->Reload());
    Frames(1);
    EXPECT_EQ(File(), moved);
    EXPECT_NE(std::string(editor->LastEdit()).find("read again since"), std::string::npos)
        << editor->LastEdit();

    // A script already at its limit of events: one more would not read.
    std::string full = moved;
    for (int i = demo->Timeline().EventCount(); i < Script::MaxEvents; ++i)
        full += "=0 Set scene.5.dbl.0 1\n";
    Save(full);
    ASSERT_TRUE(editor->Reload()) << editor->Problems();
    editor->Request(value);
    Frames(1);
    EXPECT_EQ(File(), full);
    EXPECT_NE(std::string(editor->LastEdit()).find("would not read"), std::string::npos)
        << editor->LastEdit();

    // A file nobody may write.
    Save(moved);
    ASSERT_TRUE(editor->Reload());
    chmod(path.c_str(), 0444);
    editor->Request(value);
    Frames(1);
    EXPECT_EQ(File(), moved);
    EXPECT_NE(std::string(editor->LastEdit()).find("read-only"), std::string::npos)
        << editor->LastEdit();
    chmod(path.c_str(), 0644);
    editor->Request(value);
    Frames(1);
    EXPECT_NE(File().find("Set scene.3.dbl.4 0.75"), std::string::npos) << editor->LastEdit();
}

// A script that is a link to a file in another folder: saves of that file
// are read, and an edit rewrites it with the link left a link.
class LinkedEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(::testing::TempDir()) / "linked_script";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "real");
        std::ofstream(folder / "real" / "script.txt") << "";
        std::filesystem::create_symlink(folder / "real" / "script.txt", folder / "script.txt");
        path = (folder / "script.txt").string();
        EditorTest::SetUp();
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(LinkedEditorTest, SavesOfItsTargetAreReadAndEditsKeepTheLink)
{
    const std::string target = (folder / "real" / "script.txt").string();
    const std::string text = Assets() + Timeline + "=0 Set scene.3.lng.1 9\n";
    std::ofstream(target + ".new") << text;
    std::filesystem::rename(target + ".new", target); // as editors save
    for (int i = 0; i < 400 && editor->Source().text != text; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    ASSERT_EQ(editor->Source().text, text);
    SlotRequest value;
    value.set = true;
    value.scene = 3;
    value.slot = {ValueLng, 1};
    value.value = 10;
    editor->Request(value);
    Frames(1);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_NE(File().find("=0 Set scene.3.lng.1 10\n"), std::string::npos) << editor->LastEdit();
}

} // namespace
