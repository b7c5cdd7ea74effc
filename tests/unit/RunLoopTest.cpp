/*
 * Runs RunApplication against a scripted app and host and compares both the returned code and the
 * exact order of calls, then checks RunResultMessage and WindowProc directly. Each loop case feeds
 * its results and messages to a FakeApp and a FakeHost that write into one journal, so calls to
 * the app and messages handled by the host are compared in a single sequence. The tests share the
 * context returned by TestContext(), whose keyboard state outlives a test and so is reset around
 * each one that uses it.
 */
#include "FakeLoop.h"
#include "helpers/TestContext.h"

#include "gl/GLWindow.h"
#include "show/Keyboard.h"

#include <gtest/gtest.h>

namespace {

using Journal = std::vector<std::string>;

// One run of the loop: what the app returns, what the host delivers, and what must come out. Cases
// are filled by position, so a reordered or inserted field shifts the meaning of each one.
struct LoopCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    int initResult;
    // One result per frame, in order. Frames beyond the list must let the loop go on:
    // "EscapeEndsBeforeTheFrame" gives none, yet expects one frame before Escape arrives.
    std::vector<int> frameResults;
    int shutdownResult;
    // One inner list per round of the loop, handled before that round's frame. With {{}, {Esc}}
    // the first round brings nothing and draws a frame; the second ends the loop without drawing.
    std::vector<std::vector<Message>> passes;
    unsigned flags;
    int expectedCode;
    Journal expectedJournal;
};

// Journal entries for messages carry only the kind, so Escape and 'A' both appear as Key.
const std::string Key = "msg" + std::to_string(MessageKeyDown);
const std::string KeyUp = "msg" + std::to_string(MessageKeyUp);
const std::string Close = "msg" + std::to_string(MessageClose);
const std::string Quit = "msg" + std::to_string(MessageQuit);
const std::string Size = "msg" + std::to_string(MessageSize);

class RunLoopCases : public ::testing::TestWithParam<LoopCase> {
protected:
    // Several cases end with a key still down, which would otherwise end the next case's loop at
    // once.
    void SetUp() override { TestContext().keyboard.Reset(); }
    void TearDown() override { TestContext().keyboard.Reset(); }
};

TEST_P(RunLoopCases, ResultAndOrderOfCalls)
{
    const LoopCase& c = GetParam();
    Journal journal;
    FakeApp app;
    app.initResult = c.initResult;
    app.frameResults = c.frameResults;
    app.shutdownResult = c.shutdownResult;
    app.journal = &journal;
    FakeHost host;
    host.passes = c.passes;
    host.journal = &journal;

    EXPECT_EQ(RunApplication(app, TestContext(), c.flags, host), c.expectedCode);
    // Whole journals are compared, so an extra call fails as surely as a missing one: after a
    // failed init nothing but "init" may appear.
    EXPECT_EQ(journal, c.expectedJournal);
}

const Message Esc = MakeMessage(MessageKeyDown, 27);
const Message EscUp = MakeMessage(MessageKeyUp, 27);
const Message KeyA = MakeMessage(MessageKeyDown, 'A');
const Message CloseMsg = MakeMessage(MessageClose);
const Message QuitMsg = MakeMessage(MessageQuit);
const Message SizeMsg = SizeMessage(640, 480);

// Keys are judged once the round's queue is empty: Esc followed by EscUp leaves nothing held, so
// the loop goes on. A close posts its quit behind what is already queued, hence Close, Size, Quit.
// A quit outranks a held Escape, and a non-zero shutdown result outranks every other code. A frame
// is presented even when its result ends the loop.
INSTANTIATE_TEST_SUITE_P(
    Loop, RunLoopCases,
    ::testing::Values(
        LoopCase{"FinishedPresentsTheLastFrame",
                 0,
                 {FrameContinue, FrameFinished},
                 0,
                 {},
                 EndOnEscape,
                 RunFinished,
                 {"init", "frame", "present", "frame", "present", "shutdown"}},
        LoopCase{"FirstFrameFinishes",
                 0,
                 {FrameFinished},
                 0,
                 {},
                 EndOnEscape,
                 RunFinished,
                 {"init", "frame", "present", "shutdown"}},
        LoopCase{"FrameStop",
                 0,
                 {FrameStop},
                 0,
                 {},
                 EndOnEscape,
                 RunStopped,
                 {"init", "frame", "present", "shutdown"}},
        LoopCase{"FrameErrorStillShutsDown",
                 0,
                 {FrameError},
                 0,
                 {},
                 EndOnEscape,
                 RunFrameError,
                 {"init", "frame", "present", "shutdown"}},
        LoopCase{"UnknownFrameResultContinues",
                 0,
                 {7, -1, FrameFinished},
                 0,
                 {},
                 EndOnEscape,
                 RunFinished,
                 {"init", "frame", "present", "frame", "present", "frame", "present", "shutdown"}},
        LoopCase{"InitFailureSkipsShutdown", 1, {}, 0, {}, EndOnEscape, RunInitFailed, {"init"}},
        LoopCase{"ShutdownFailureReplacesFinished",
                 0,
                 {FrameFinished},
                 1,
                 {},
                 EndOnEscape,
                 RunShutdownFailed,
                 {"init", "frame", "present", "shutdown"}},
        LoopCase{"ShutdownFailureReplacesFrameError",
                 0,
                 {FrameError},
                 3,
                 {},
                 EndOnEscape,
                 RunShutdownFailed,
                 {"init", "frame", "present", "shutdown"}},
        LoopCase{"EscapeEndsBeforeTheFrame",
                 0,
                 {},
                 0,
                 {{}, {Esc}},
                 EndOnEscape,
                 RunStopped,
                 {"init", "frame", "present", Key, "shutdown"}},
        LoopCase{"EscapePressedAndReleasedInOnePumpDoesNotEnd",
                 0,
                 {FrameContinue, FrameFinished},
                 0,
                 {{Esc, EscUp}},
                 EndOnEscape,
                 RunFinished,
                 {"init", Key, KeyUp, "frame", "present", "frame", "present", "shutdown"}},
        LoopCase{"EscapeIgnoredWithoutTheFlag",
                 0,
                 {FrameFinished},
                 0,
                 {{Esc}},
                 0,
                 RunFinished,
                 {"init", Key, "frame", "present", "shutdown"}},
        LoopCase{
            "AnyKeyEnds", 0, {}, 0, {{KeyA}}, EndOnAnyKey, RunStopped, {"init", Key, "shutdown"}},
        LoopCase{"CloseEndsWithQuitAfterDrainingTheQueue",
                 0,
                 {},
                 0,
                 {{CloseMsg, SizeMsg}},
                 EndOnEscape,
                 RunQuit,
                 {"init", Close, Size, Quit, "shutdown"}},
        LoopCase{"QuitWinsOverEscape",
                 0,
                 {},
                 0,
                 {{Esc, QuitMsg}},
                 EndOnEscape,
                 RunQuit,
                 {"init", Key, Quit, "shutdown"}},
        LoopCase{"ShutdownFailureReplacesQuit",
                 0,
                 {},
                 2,
                 {{QuitMsg}},
                 EndOnEscape,
                 RunShutdownFailed,
                 {"init", Quit, "shutdown"}}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

// A null pointer, not an empty string, marks an ending with nothing to report, so callers must
// test for it before printing.
TEST(RunResultMessage, OnlyFailuresHaveAText)
{
    EXPECT_EQ(RunResultMessage(RunFinished), nullptr);
    EXPECT_EQ(RunResultMessage(RunStopped), nullptr);
    EXPECT_EQ(RunResultMessage(RunQuit), nullptr);
    EXPECT_STREQ(RunResultMessage(RunInitFailed), "Initialization failed");
    EXPECT_STREQ(RunResultMessage(RunShutdownFailed), "Uninitialization failed");
    EXPECT_STREQ(RunResultMessage(RunFrameError), "Runtime error");
}

// Zero means the message was dealt with here; anything else passes it on to the system.
TEST(WindowProc, HandlesItsMessagesAndLeavesTheRestToTheSystem)
{
    TestContext().keyboard.Reset();
    FakeHost host;
    Journal journal;
    host.journal = &journal;

    EXPECT_EQ(WindowProc(MakeMessage(MessageKeyDown, 'Q'), host, TestContext()), 0);
    EXPECT_TRUE(TestContext().keyboard.IsKeyDown('Q'));
    EXPECT_EQ(WindowProc(MakeMessage(MessageKeyUp, 'Q'), host, TestContext()), 0);
    EXPECT_FALSE(TestContext().keyboard.IsKeyDown('Q'));

    // System keys (with Alt, F10) never reach the keyboard.
    EXPECT_NE(WindowProc(MakeMessage(MessageSysKeyDown, 0x79), host, TestContext()), 0);
    EXPECT_FALSE(TestContext().keyboard.IsKeyDown(0x79));

    EXPECT_EQ(WindowProc(SizeMessage(1024, 0), host, TestContext()), 0);
    EXPECT_EQ(TestContext().window.width, 1024);
    EXPECT_EQ(TestContext().window.height, 1); // a minimised window reports 0
    EXPECT_EQ(WindowProc(SizeMessage(800, 600), host, TestContext()), 0);
    EXPECT_EQ(TestContext().window.height, 600);
    // Wider than a 16-bit word could say.
    EXPECT_EQ(WindowProc(SizeMessage(70000, 600), host, TestContext()), 0);
    // Cut to 16 bits, 70000 would come out as 4464.
    EXPECT_EQ(TestContext().window.width, 70000);

    // Closing ends nothing by itself: it queues a quit on the host, which the loop picks up later.
    // The earlier messages were passed straight to WindowProc and never queued, so the quit is the
    // first one taken.
    EXPECT_EQ(WindowProc(MakeMessage(MessageClose), host, TestContext()), 0);
    Message posted;
    ASSERT_TRUE(host.TakeMessage(posted));
    EXPECT_EQ(posted.kind, MessageQuit);
    TestContext().keyboard.Reset();
}

} // namespace
