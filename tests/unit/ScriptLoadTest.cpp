// Loading: dispatch, time values, tempo, defines, events and their messages.
#include "ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

struct ErrorCase {
    const char* script;
    const char* message; // null: the script loads cleanly
    int line;
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrors, ReportsTheMessageOnTheRightLine)
{
    const ErrorCase& c = GetParam();
    ScriptUnderTest s;
    const bool ok = s.Load(c.script);
    if (!c.message) {
        EXPECT_TRUE(ok);
        // errors[0] is evaluated only if the expectation fails, and then the list has an element.
        EXPECT_TRUE(s.host.errors.empty()) << s.host.errors[0].message;
        return;
    }
    EXPECT_FALSE(ok);
    // An ASSERT, because the lines below index errors[0]; it also shows that one fault gives one
    // message.
    ASSERT_EQ(s.host.errors.size(), 1u) << c.script;
    EXPECT_EQ(s.host.errors[0].message, c.message) << c.script;
    EXPECT_EQ(s.host.errors[0].line, c.line) << c.script;
}

// Each row runs as a test of its own. Some pairs show where a rule ends. An empty line is skipped,
// but one of blanks is a syntax error. X=Xa is accepted because scanning moves past a name that
// starts its own value, while the second X in XX would match again. Trig checks the index against
// the bool range whatever the type, so dbl.11 passes and dbl.12 does not. A pattern may be defined
// after its use, so a missing one is known only once the whole text is read, yet it is reported on
// the line that uses it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    ::testing::Values(
        ErrorCase{"", nullptr, 0}, ErrorCase{"\n\n// comment\n/ also\n", nullptr, 0},
        ErrorCase{"=0", nullptr, 0}, ErrorCase{"\tDefine A=1", nullptr, 0},
        ErrorCase{"\n \t \n", "Syntax error", 2}, ErrorCase{"# comment", "Syntax error", 1},
        ErrorCase{" Set scene.0.RUN", "Syntax error", 1},
        ErrorCase{"=0 Set\tscene.0.RUN", "Syntax error", 1},
        ErrorCase{"set scene.0.RUN", "Syntax error", 1},
        ErrorCase{"Set scene.0.bool.0 true", "Invalid time", 1},
        ErrorCase{"=-5 Set scene.0.bool.0 true", "Invalid time", 1},
        ErrorCase{"#-1 Set scene.0.bool.0 true", "Invalid time", 1},
        ErrorCase{"=0 Set scene.0", "Invalid identifier", 1},
        ErrorCase{"=0 Set effect.0.dbl.0 1", "Invalid identifier", 1},
        ErrorCase{"=0 Set scene..dbl.0 1", "Invalid identifier", 1},
        ErrorCase{"=0 Trig scene.1", "Invalid identifier", 1},
        ErrorCase{"=0 Set scene.0.dbl 1", "Missing index", 1},
        ErrorCase{"=0 Set scene.0.int.0 1", "Invalid parameter", 1},
        ErrorCase{"=0 Fade scene.0.lng.1 from 0 to 1 time =10", "Invalid parameter", 1},
        ErrorCase{"=0 Fade scene", "Missing identifier", 1},
        ErrorCase{"=0 Fade scene.0 from 0 to 1 time =1", "Missing parameter", 1},
        ErrorCase{"=0 Fade scene.0.dbl.0", "Missing from attribute", 1},
        ErrorCase{"\n=2000 Fade scene.0.dbl.0 from 0", "Missing to attribute", 2},
        ErrorCase{"=0 Fade scene.0.dbl.0 from 0 to 1", "Missing time attribute", 1},
        ErrorCase{"=0 Fade effect.0.dbl.0 from 0 to 1 time =100", nullptr, 0},
        ErrorCase{"Define A", "Invalid define line", 1},
        ErrorCase{"Define =1", "Invalid define line", 1},
        ErrorCase{"DefinePattern 20 x...", "Pattern id out of range", 1},
        ErrorCase{"=0 UsePattern -1", "Pattern id out of range", 1},
        ErrorCase{"DisablePattern whatever", nullptr, 0},
        ErrorCase{"LoadImage logo", "Missing image handle or filename", 1},
        ErrorCase{"LoadMusic", "Missing filename", 1},
        ErrorCase{"LoadMusic song.ogg", "Invalid BPM", 1},
        ErrorCase{"LoadMusic song.ogg -3 4", "Invalid BPM", 1},
        ErrorCase{"Goto 5000\nEnd", nullptr, 0},
        // Faults the language would otherwise let through.
        ErrorCase{"Define X=aXb",
                  "Define value contains its own name, so it would expand "
                  "without end",
                  1},
        ErrorCase{"Define X=XX",
                  "Define value contains its own name, so it would expand "
                  "without end",
                  1},
        ErrorCase{"Define X=Xa\n=0 Set scene.0.dbl.0 X", nullptr, 0},
        ErrorCase{"=0 Set scene.64.dbl.0 1", "Scene number out of range (0 to 63)", 1},
        ErrorCase{"=0 Set scene.-1.RUN", "Scene number out of range (0 to 63)", 1},
        ErrorCase{"=0 Set scene.0.dbl.10 1", "Slot index out of range (dbl.0 to dbl.9)", 1},
        ErrorCase{"=0 Set scene.0.lng.5 1", "Slot index out of range (lng.0 to lng.4)", 1},
        ErrorCase{"=0 Set scene.0.bool.12 true", "Slot index out of range (bool.0 to bool.11)", 1},
        ErrorCase{"=0 Trig scene.0.dbl.11", nullptr, 0},
        ErrorCase{"=0 Trig scene.0.dbl.12", "Slot index out of range (bool.0 to bool.11)", 1},
        ErrorCase{"=0 Fade scene.99.dbl.0 from 0 to 1 time =5",
                  "Scene number out of range "
                  "(0 to 63)",
                  1},
        ErrorCase{"LoadMusic song.ogg 60001 4", "Invalid BPM", 1},
        ErrorCase{"=0 UsePattern 3\nDefinePattern 3 x.", nullptr, 0},
        ErrorCase{"\n=0 UsePattern 3", "Pattern used but not defined (it has no rows)", 2}));

TEST(ScriptLoad, MessageShowsTheExpandedLineAndEveryFaultyLineIsReported)
{
    ScriptUnderTest s;
    EXPECT_FALSE(s.Load("Define GO=Set\n=0 GO scene.0.dbl\nbad\n\nworse"));
    ASSERT_EQ(s.host.errors.size(), 3u);
    EXPECT_EQ(s.host.errors[0].text, "=0 Set scene.0.dbl");
    EXPECT_EQ(s.host.errors[0].message, "Missing index");
    EXPECT_EQ(s.host.errors[1].line, 3);
    EXPECT_EQ(s.host.errors[2].line, 5);
}

TEST(ScriptLoad, MissingFileFailsWithoutAMessage)
{
    ScriptUnderTest s;
    // This is Script's own Load, which takes a path. There is no line to blame, so the return
    // value is the only sign of failure.
    EXPECT_FALSE(s->Load("no/such/script.txt", nullptr));
    EXPECT_TRUE(s.host.errors.empty());
}

TEST(ScriptLoad, LineEndsCrLfAndTrailingCr)
{
    ScriptUnderTest s;
    // Both lines load without a message. The last value is true followed by a CR, which is not the
    // word true, so the flag stays 0.
    EXPECT_TRUE(s.Load("=0 Set scene.0.RUN\r\n=0 Set scene.1.bool.0 true\r"));
    // Events take effect in Advance, not in the load; time 0 is enough for lines that start at =0.
    s->Start();
    s->Advance(0);
    EXPECT_EQ(s.Block(0).flag[0], 1); // CR before LF is part of the line end
    EXPECT_EQ(s.Block(1).flag[0], 0); // a CR at the end of the file is not
}

TEST(ScriptLoad, LongLinesAreReadWholeAndReadingGoesOn)
{
    ScriptUnderTest s;
    // 400 blanks put the value far behind its slot, so a reader with a short line buffer would
    // lose the 2.5 or take the rest for another line.
    const std::string pad(400, ' ');
    EXPECT_TRUE(s.Load("=0 Set scene.0.dbl.3" + pad + "2.5\nDefinePattern 1 " +
                       std::string(200, 'x') + "\n=0 Set scene.0.RUN"));
    EXPECT_EQ(s->EventCount(), 2);
    // A pattern keeps at most 128 rows: of the 200 written the last 72 are dropped, and the line
    // is still accepted.
    EXPECT_EQ(s->PatternAt(1).length, 128);
    s->Start();
    s->Advance(1);
    EXPECT_EQ(s.Block(0).dbl[3], 2.5);
}

TEST(ScriptLoad, ThousandEventsFitAndTheNextIsRefused)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "=" + std::to_string(i) + " Set scene.0.lng.0 " + std::to_string(i) + "\n";
    text += "=5000 Set scene.0.RUN";
    ScriptUnderTest s;
    EXPECT_FALSE(s.Load(text));
    EXPECT_EQ(s->EventCount(), 1000);
    ASSERT_EQ(s.host.errors.size(), 1u);
    EXPECT_EQ(s.host.errors[0].line, 1001);
    EXPECT_EQ(s.host.errors[0].message, "Too many events: a script holds at most 1000 timed lines");
}

struct TimeCase {
    const char* text;
    unsigned ms;
};

TEST(ParseTime, MusicalAndAbsoluteTimes)
{
    ScriptUnderTest s;
    // At the starting tempo, 480 ms a beat and 1920 a bar, #2.1.5 is 2 * 1920 + 480 + 0.5 * 480 =
    // 4560. What follows the second dot is a fraction of a beat, so .9 is 432 ms. Text without #
    // or = in front, or without a number after it, gives 0.
    const TimeCase at125[] = {{"#0", 0},         {"#3", 5760}, {"#1.2", 2880},  {"#2.1.5", 4560},
                              {"=12345", 12345}, {"", 0},      {"5000", 0},     {"#", 0},
                              {"#1.", 1920},     {"=abc", 0},  {"#0.0.5", 240}, {"#0.1.9", 912}};
    for (const TimeCase& c : at125)
        EXPECT_EQ(s->ParseTime(c.text), c.ms) << c.text;
    // 60000 / 140 is cut to 428 before the bar is worked out, so #1 is 4 * 428 = 1712 and not
    // 1714.
    s->SetBPM(140, 4);
    EXPECT_EQ(s->MsPerBeat(), 428.0);
    EXPECT_EQ(s->ParseTime("#1"), 1712u);
}

TEST(Tempo, LoadMusicChangesTimesOfLaterLinesOnly)
{
    ScriptUnderTest s;
    // The same #1 stands on both sides of the LoadMusic line. A time becomes milliseconds when its
    // line is read, so the new tempo does not move the earlier event.
    EXPECT_TRUE(s.Load("#1 Set scene.0.lng.0 1\nLoadMusic song.ogg 140 4\n#1 Set scene.0.lng.0 2"));
    EXPECT_EQ(s->Event(0).start, 1920u);
    EXPECT_EQ(s->Event(1).start, 1712u);
    // A beat holds four rows and lasts 428 ms.
    EXPECT_FLOAT_EQ(s->RowsPerMs(), 4.0f / 428.0f);
    ASSERT_EQ(s.host.music.size(), 1u);
    EXPECT_EQ(s.host.music[0], "song.ogg");
}

TEST(Tempo, BeatsPerBarDefaultsToFourAndBadBpmKeepsTheTempoButOpensTheMusic)
{
    ScriptUnderTest s;
    s.Load("LoadMusic a.ogg 140");
    EXPECT_EQ(s->MsPerBar(), 1712.0);
    // The tempo outlives a load of the same Script: after the refused BPM of 0 a bar is still 1712
    // ms, not the 1920 of the start.
    s.Load("LoadMusic b.ogg 0 3");
    EXPECT_EQ(s->MsPerBar(), 1712.0);
    EXPECT_EQ(s.host.music.size(), 2u);
    s.Load("LoadMusic c.ogg 120 3");
    EXPECT_EQ(s->MsPerBar(), 1500.0);
}

TEST(Assets, DirectoryPrefixesAndExtraWords)
{
    ScriptUnderTest s;
    EXPECT_TRUE(s.Load("Define _IMG_DIR=data/png/\n"
                       "=1000 LoadImage logo logo.png more words\n"
                       "Define _MUSIC_DIR=data/music/\n"
                       "LoadMusic song.mp3 140 4\n"
                       "Goto #8\nEnd #64"));
    // The image arrives during the load, without Start or Advance: the =1000 in front does not
    // delay it, and the words after the file name are dropped.
    ASSERT_EQ(s.host.images.size(), 1u);
    EXPECT_EQ(s.host.images[0].first, "logo");
    EXPECT_EQ(s.host.images[0].second, "data/png/logo.png");
    EXPECT_EQ(s.host.music[0], "data/music/song.mp3");
    // Goto and End stand below LoadMusic, so their bars last 1712 ms; above it #8 would be 8 *
    // 1920 = 15360.
    EXPECT_EQ(s->StartPosition(), 8u * 1712u);
    EXPECT_EQ(s->EndTime(), 64u * 1712u);
}

TEST(Assets, WithoutAPrefixTheNameIsUsedAsWrittenAndThePrefixCanNoLongerBeDefined)
{
    ScriptUnderTest s;
    // The first use enters _IMG_DIR with an empty value; from then on the
    // name expands to nothing, also in a Define line.
    EXPECT_FALSE(s.Load("LoadImage a a.png\nDefine _IMG_DIR=data/png/\nLoadImage b b.png"));
    ASSERT_EQ(s.host.errors.size(), 1u);
    EXPECT_EQ(s.host.errors[0].message, "Invalid define line");
    EXPECT_EQ(s.host.errors[0].text, "Define =data/png/");
    // The refused Define does not stop the load: the third line is still read, and its path gets
    // no prefix.
    ASSERT_EQ(s.host.images.size(), 2u);
    EXPECT_EQ(s.host.images[0].second, "a.png");
    EXPECT_EQ(s.host.images[1].second, "b.png");
}

TEST(Assets, GotoAndEndWithoutATimeValueMeanZero)
{
    ScriptUnderTest s;
    // 5000 has neither # nor = in front, and End has no word at all; both are accepted without a
    // message.
    s.Load("Goto 5000\nEnd");
    EXPECT_EQ(s->StartPosition(), 0u);
    EXPECT_EQ(s->EndTime(), 0u);
}

} // namespace
