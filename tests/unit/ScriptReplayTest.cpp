// Playing again: a script that has been played, or cleared and read anew,
// must read and play exactly as a script that was never touched.
#include "ScriptFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Everything a script shows of what it read, as text (doubles bit for bit).
std::string ReadSide(ScriptUnderTest& s)
{
    std::ostringstream out;
    out << std::hexfloat << s->EventCount() << ' ' << s->MsPerBeat() << ' ' << s->MsPerBar() << ' '
        << s->RowsPerMs() << ' ' << s->StartPosition() << ' ' << s->EndTime() << '\n';
    for (int i = 0; i < s->EventCount(); ++i) {
        const ScriptEvent& e = s->Event(i);
        out << e.scene << ' ' << e.start << ' ' << e.end << ' ' << e.kind << ' ' << e.valueType
            << ' ' << e.dblValue << ' ' << e.lngValue << ' ' << int(e.boolValue) << ' '
            << e.fadeFrom << ' ' << e.slot << '\n';
    }
    for (int p = 0; p < Script::MaxPatterns; ++p) {
        const Pattern& pattern = s->PatternAt(p);
        out << pattern.length << ':';
        for (int row = 0; row < pattern.length; ++row)
            out << int(pattern.cells[row]);
        out << '\n';
    }
    for (const char* name : {"RUN", "RUNNING", "STOP", "X", "_IMG_DIR", "_MUSIC_DIR"}) {
        const std::string* value = s->Define(name);
        out << name << '=' << (value ? *value : "(none)") << '\n';
    }
    return out.str();
}

struct Frame {
    unsigned now;
    bool sync;
    std::string title;
    EffectParams blocks[Script::MaxScenes];
};

// Starts the script and plays the given frames, keeping all 64 blocks of each.
std::vector<Frame> Play(ScriptUnderTest& s, const std::vector<unsigned>& frames)
{
    s.host.titles.clear();
    s->Start();
    std::vector<Frame> run(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        s->Advance(frames[f]);
        run[f].now = s->Now();
        run[f].sync = s->LastFrameSynced();
        run[f].title = s.host.titles.empty() ? "" : s.host.titles.back();
        for (int i = 0; i < Script::MaxScenes; ++i)
            run[f].blocks[i] = s.Block(i);
    }
    return run;
}

void ExpectSameRun(const std::vector<Frame>& got, const std::vector<Frame>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t f = 0; f < got.size(); ++f) {
        EXPECT_EQ(got[f].now, want[f].now) << "frame " << f;
        EXPECT_EQ(got[f].sync, want[f].sync) << "frame " << f;
        EXPECT_EQ(got[f].title, want[f].title) << "frame " << f;
        EXPECT_EQ(std::memcmp(got[f].blocks, want[f].blocks, sizeof got[f].blocks), 0)
            << "frame " << f;
    }
}

// Long frames leave pulses pending, a fade half done and a Trig waiting for
// its release when the first run is cut short.
const char* const Busy = "Goto =100\n"
                         "=0 Set scene.1.RUN\n"
                         "=150 Fade scene.1.dbl.0 from 0 to 1 time =400\n"
                         "=200 Trig scene.2.bool.3\n"
                         "=0 Set scene.63.lng.4 -7\n"
                         "DefinePattern 0 x\n"
                         "DefinePattern 1 x.x.\n"
                         "=120 UsePattern 0\n"
                         "=700 UsePattern 1\n"
                         "=900 DisablePattern\n";
const std::vector<unsigned> BusyFrames = {16, 250, 250, 16, 0, 33, 500, 16, 16, 1000, 16, 16};

TEST(Replay, PlayingLeavesTheScriptAsReadAndStartingAgainPlaysLikeAFreshScript)
{
    ScriptUnderTest fresh;
    ASSERT_TRUE(fresh.Load(Busy));
    const std::vector<Frame> want = Play(fresh, BusyFrames);

    ScriptUnderTest s;
    ASSERT_TRUE(s.Load(Busy));
    const std::string asRead = ReadSide(s);
    Play(s, {16, 250, 250});
    ASSERT_GT(s->PendingSyncs(), 0); // the cut run did leave state behind
    EXPECT_EQ(ReadSide(s), asRead);

    ExpectSameRun(Play(s, BusyFrames), want);
    EXPECT_EQ(ReadSide(s), asRead);
}

TEST(Replay, ClearForgetsWhatWasReadAndPlayed)
{
    // Everything this script reads would show in the next one if it stayed:
    // the define X, the tempo, Goto and End, the patterns, the events.
    const char* const first = "Define X=7\n"
                              "Define _IMG_DIR=pictures/\n"
                              "LoadMusic song.ogg 140 3\n"
                              "Goto =500\n"
                              "End =2000\n"
                              "DefinePattern 2 xx\n"
                              "DefinePattern 3 x...\n"
                              "=0 UsePattern 2\n"
                              "=0 Set scene.0.dbl.1 5\n"
                              "=0 Set scene.4.RUN\n";
    const char* const second = "DefinePattern 3 x.\n"
                               "=0 Set scene.0.dbl.3 X\n"
                               "#1 Set scene.0.lng.0 1\n"
                               "=100 UsePattern 3\n"
                               "LoadImage logo logo.png\n";
    const std::vector<unsigned> frames = {16, 300, 16, 1000, 700, 16, 64000};

    ScriptUnderTest fresh;
    ASSERT_TRUE(fresh.Load(second));
    const std::string wantRead = ReadSide(fresh);
    const std::vector<Frame> want = Play(fresh, frames);

    ScriptUnderTest s;
    ASSERT_TRUE(s.Load(first));
    Play(s, {16, 250});
    s->Clear();
    EXPECT_EQ(s->Now(), 0u);
    const EffectParams zero{};
    for (int i = 0; i < Script::MaxScenes; ++i)
        EXPECT_EQ(std::memcmp(&s.Block(i), &zero, sizeof zero), 0) << "scene " << i;
    ASSERT_TRUE(s.Load(second));
    EXPECT_EQ(ReadSide(s), wantRead);
    EXPECT_EQ(s.host.images, fresh.host.images);
    ExpectSameRun(Play(s, frames), want);
}

} // namespace
