// The script edits the timeline strip and the slot panel make: one token
// rewritten in its own notation, or one line added, and every other byte of
// the text as it was; what cannot be moved says why.
#include "scripttools/ScriptEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The time the reader gives the event of a line.
unsigned StartOfLine(const std::string& text, int line)
{
    // The result of the load is ignored, so a script with a faulty line still gives the times of
    // the events it holds. Going through the reader brings in defines and any tempo set further
    // up.
    Script script;
    script.LoadText(text, nullptr);
    for (int i = 0; i < script.EventCount(); ++i)
        if (script.Source().EventLine(i) == line)
            return script.Event(i).start;
    // No event came from this line. No case expects the largest unsigned, so the caller's
    // comparison fails instead of passing by chance.
    return ~0u;
}

TEST(ScriptEditTest, TimesAreWrittenInTheirOwnNotationAndReadBack)
{
    // A beat is 60000 / 125 = 480 ms and a bar 4 * 480 = 1920. A script without a LoadMusic line
    // has the same tempo, so the texts below count their bars as 1920 ms.
    const Tempo common{480.0, 1920.0}; // 125 beats a minute, four to the bar
    // 60000 / 140 is 428.57, but the reader keeps whole milliseconds: a beat is 428 and a bar 3 *
    // 428 = 1284.
    const Tempo odd{428.0, 1284.0};    // 140, three to the bar
    // The old notation only picks the style; its number is replaced. 17 ms is 0.0354 of a beat:
    // 0.035 would read back as 16.8, cut to 16, while 0.036 gives 17.28, cut to 17.
    struct Case {
        const char* notation;
        unsigned ms;
        Tempo tempo;
        const char* written;
    } const cases[] = {
        {"#12.2", 12 * 1920 + 480, common, "#12.1"},
        {"#12.2", 12 * 1920, common, "#12"},
        {"#3", 5 * 1920 + 3 * 480, common, "#5.3"},
        {"#1", 1920 + 240, common, "#1.0.5"},
        {"#0", 17, common, "#0.0.036"}, // a frame: as few decimals as read back to 17
        {"#2", 1284 * 2 + 428, odd, "#2.1"},
        {"=5000", 7250, common, "=7250"},
        {"=0", 0, common, "=0"},
        {"5000", 960, common, "=960"}, // no time at all: the reader's 0, so milliseconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notation) + " to " + std::to_string(c.ms));
        const std::string written = WriteTime(c.notation, c.ms, c.tempo);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(ParseTimeAt(written, c.tempo), c.ms);
    }
    // Every millisecond of a bar reads back, at both tempos.
    for (const Tempo tempo : {common, odd})
        for (unsigned ms = 0; ms < 2000; ++ms)
            ASSERT_EQ(ParseTimeAt(WriteTime("#1", ms, tempo), tempo), ms) << ms;
}

TEST(ScriptEditTest, AMoveRewritesTheTimeTokenAlone)
{
    // line counts from 1 and ms is the new absolute start. In the first case 6 * 1920 + 960 ms is
    // six bars and two beats, so #4 becomes #6.2. Under the LoadMusic line with three beats to the
    // bar, 1284 + 428 ms becomes #1.1.
    struct Case {
        const char* name;
        std::string text;
        int line;
        unsigned ms;
        std::string after;
    } const cases[] = {
        {"a Set in bars", "// intro\n#4 Set scene.0.dbl.1 0.5\n", 2, 6 * 1920 + 960,
         "// intro\n#6.2 Set scene.0.dbl.1 0.5\n"},
        {"a Trig in ms, a comment after it", "=100 Trig scene.1.bool.2 // hit\n", 1, 2400,
         "=2400 Trig scene.1.bool.2 // hit\n"},
        {"a Fade keeps its length", "\t#2 Fade scene.0.dbl.0 from 0 to 1 time #1\n", 1, 3 * 1920,
         "\t#3 Fade scene.0.dbl.0 from 0 to 1 time #1\n"},
        {"a UsePattern", "DefinePattern 0 x...\n#8 UsePattern 0\n", 2, 9 * 1920,
         "DefinePattern 0 x...\n#9 UsePattern 0\n"},
        {"a DisablePattern", "#8 DisablePattern\n", 1, 0, "#0 DisablePattern\n"},
        {"the last of two prefixes", "=500  =1000 Set scene.0.RUN\n", 1, 1500,
         "=500  =1500 Set scene.0.RUN\n"},
        {"CRLF line ends", "// a\r\n=0 Set scene.0.RUN\r\n\r\n=10 Trig scene.0.bool.1\r\n", 4, 20,
         "// a\r\n=0 Set scene.0.RUN\r\n\r\n=20 Trig scene.0.bool.1\r\n"},
        {"no line end at the end", "=0 Set scene.0.RUN\n=10 Trig scene.0.bool.1", 2, 30,
         "=0 Set scene.0.RUN\n=30 Trig scene.0.bool.1"},
        {"a slot named by a define", "Define HIT=scene.5.bool.3\n#12 Trig HIT\n", 2, 13 * 1920,
         "Define HIT=scene.5.bool.3\n#13 Trig HIT\n"},
        {"after a byte-order mark", "\xEF\xBB\xBF=10 Set scene.0.RUN\n", 1, 40,
         "\xEF\xBB\xBF=40 Set scene.0.RUN\n"},
        {"a tempo set on the way", "LoadMusic x.ogg 140 3\n#1 Set scene.0.RUN\n", 2, 1284 + 428,
         "LoadMusic x.ogg 140 3\n#1.1 Set scene.0.RUN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptEdit edit = MoveEventLine(c.text, c.line, c.ms);
        ASSERT_TRUE(edit.done) << edit.why;
        EXPECT_EQ(edit.line, c.line);
        EXPECT_EQ(edit.text, c.after);
        // Loads the edited text afresh, so a token that looks right but is read otherwise, through
        // a define or another tempo, still fails.
        EXPECT_EQ(StartOfLine(edit.text, c.line), c.ms);
    }
}

TEST(ScriptEditTest, AFadeLengthRewritesItsDurationAlone)
{
    // The second line spells from, to and time as von, bis and zeit; the length has to be found in
    // either language.
    const std::string text = "#2 Fade scene.0.dbl.0 from 0 to 1 time #1 // swell\n"
                             "=0 Fade scene.1.dbl.3 von 1 bis 0 zeit =250\n";
    // The old length #1 is in bars, so a bar and a beat is written #1.1, while the start #2 stays.
    ScriptEdit edit = SetFadeLength(text, 1, 1920 + 480);
    ASSERT_TRUE(edit.done) << edit.why;
    EXPECT_EQ(edit.text, "#2 Fade scene.0.dbl.0 from 0 to 1 time #1.1 // swell\n"
                         "=0 Fade scene.1.dbl.3 von 1 bis 0 zeit =250\n");
    edit = SetFadeLength(text, 2, 1000);
    ASSERT_TRUE(edit.done) << edit.why;
    EXPECT_EQ(edit.text, "#2 Fade scene.0.dbl.0 from 0 to 1 time #1 // swell\n"
                         "=0 Fade scene.1.dbl.3 von 1 bis 0 zeit =1000\n");
}

TEST(ScriptEditTest, WhatCannotBeMovedSaysWhy)
{
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* why; // a part of it
    } const cases[] = {
        {"a time from a define", "Define LATER==4000\nLATER Set scene.0.RUN\n", 2,
         "the define LATER (line 1)"},
        {"a line that is no event", "// nothing\n", 1, "no longer an event"},
        {"a line past the end", "=0 Set scene.0.RUN\n", 7, "no longer in the script"},
        {"an event with no time", "Trig scene.0.bool.1\n", 1, "no time"},
        // Defines replace text inside words: =100 would read as =17.
        {"a define the written time would meet", "Define 00=7\n=5 Trig scene.0.bool.1\n", 2,
         "would not read as written (=100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the last case depends on the time asked for: 100 ms brings in the digits 00, which
        // its define replaces. The others fail because of the line itself.
        const ScriptEdit edit = MoveEventLine(c.text, c.line, 100);
        EXPECT_FALSE(edit.done);
        EXPECT_NE(edit.why.find(c.why), std::string::npos) << edit.why;
    }
    // The length is written in the define, not on the Fade's line, so changing it there would
    // change every use of LONG. The message names the define and its line instead.
    const ScriptEdit edit =
        SetFadeLength("Define LONG=#4\n=0 Fade scene.0.dbl.0 from 0 to 1 time LONG\n", 2, 960);
    EXPECT_FALSE(edit.done);
    EXPECT_NE(edit.why.find("length from the define LONG (line 1)"), std::string::npos) << edit.why;
    EXPECT_FALSE(SetFadeLength("=0 Set scene.0.RUN\n", 1, 960).done);
}

// A Set of the slot at that very time gets its value rewritten. Otherwise a line goes in after the
// scene's last line that starts no later, in that line's notation, or before the first event if
// there is none. RUN stands for bool.0 true, so its line has no value word to rewrite; a line
// added below it at the same time takes effect last.
TEST(ScriptEditTest, AValueRewritesItsSetOrAddsOneThatWins)
{
    const TimelineSlot dbl2{ValueDbl, 2}, lng0{ValueLng, 0}, bool3{ValueBool, 3};
    // value is a double for all three kinds of slot and takes the slot's form when written: 7.4
    // becomes 7 for a lng, 1 becomes true for a bool, and -0.0 loses its sign.
    struct Case {
        const char* name;
        std::string text;
        int scene;
        TimelineSlot slot;
        unsigned ms;
        double value;
        std::string after;
    } const cases[] = {
        {"the Set at that beat", "#2 Set scene.1.dbl.2 0.5 // half\n", 1, dbl2, 3840, 0.25,
         "#2 Set scene.1.dbl.2 0.25 // half\n"},
        {"the later of two there", "=0 Set scene.1.lng.0 1\n=0 Set scene.1.lng.0 2\n", 1, lng0, 0,
         7.4, "=0 Set scene.1.lng.0 1\n=0 Set scene.1.lng.0 7\n"},
        {"a new line after the scene's last before it",
         "=0 Set scene.1.RUN\n=0 Set scene.2.RUN\n=9000 Set scene.1.STOP\n", 1, dbl2, 480, 0.1,
         "=0 Set scene.1.RUN\n=480 Set scene.1.dbl.2 0.1\n=0 Set scene.2.RUN\n"
         "=9000 Set scene.1.STOP\n"},
        {"in bars after a line in bars, CRLF kept", "#1 Set scene.0.RUN\r\n// end\r\n", 0, bool3,
         2 * 1920 + 480, 1, "#1 Set scene.0.RUN\r\n#2.1 Set scene.0.bool.3 true\r\n// end\r\n"},
        {"before every event when all come later", "// top\n#4 Set scene.0.RUN\n", 0, dbl2, 0, -0.0,
         "// top\n#0 Set scene.0.dbl.2 0\n#4 Set scene.0.RUN\n"},
        {"a line end given to the last line", "=0 Set scene.0.RUN", 0, dbl2, 100, 2,
         "=0 Set scene.0.RUN\n=100 Set scene.0.dbl.2 2\n"},
        {"an empty script", "", 3, dbl2, 1920, 0.3, "#1 Set scene.3.dbl.2 0.3\n"},
        {"a Set whose value a define writes",
         "=0 Set scene.4.RUN\n",
         4,
         {ValueBool, 0},
         0,
         0,
         "=0 Set scene.4.RUN\n=0 Set scene.4.bool.0 false\n"},
        {"a slot the script names, by its name", "Define GREY=scene.3.dbl.2\n=0 Set scene.3.RUN\n",
         3, dbl2, 480, 0.5, "Define GREY=scene.3.dbl.2\n=0 Set scene.3.RUN\n=480 Set GREY 0.5\n"},
        {"a scene the script names, by its name", "Define MONTAGE=scene.3\n=0 Set MONTAGE.RUN\n", 3,
         dbl2, 480, 0.5,
         "Define MONTAGE=scene.3\n=0 Set MONTAGE.RUN\n=480 Set MONTAGE.dbl.2 0.5\n"},
        {"a name defined only after the new line is not used",
         "=0 Set scene.3.RUN\nDefine GREY=scene.3.dbl.2\n", 3, dbl2, 480, 0.5,
         "=0 Set scene.3.RUN\n=480 Set scene.3.dbl.2 0.5\nDefine GREY=scene.3.dbl.2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptEdit edit = SetSlotValue(c.text, c.scene, c.slot, c.ms, c.value);
        ASSERT_TRUE(edit.done) << edit.why;
        EXPECT_EQ(edit.text, c.after);
        // The line named is the one written.
        Script script;
        script.LoadText(edit.text, nullptr);
        // The bounds are asserted because the number is used as an index next; edit.line counts
        // from 1 and Line from 0, hence the - 1.
        ASSERT_GE(edit.line, 1);
        const ScriptSource& source = script.Source();
        ASSERT_LE(edit.line, source.LineCount());
        EXPECT_NE(source.RawText(source.Line(edit.line - 1)).find(" Set "), std::string_view::npos);
    }
}

TEST(ScriptEditTest, AValueSetUnderAFadeSaysTheFadeGoesOn)
{
    // The Fade runs from 0 to 1000 ms. At 480 it is still running, so the edit is made but carries
    // a note; at 1000 it has ended, as its end does not count as inside.
    const std::string text = "=0 Fade scene.2.dbl.1 from 0 to 1 time =1000\n";
    ScriptEdit edit = SetSlotValue(text, 2, {ValueDbl, 1}, 480, 0.5);
    ASSERT_TRUE(edit.done) << edit.why;
    EXPECT_EQ(edit.note, "the Fade on line 1 goes on changing it from there");
    edit = SetSlotValue(text, 2, {ValueDbl, 1}, 1000, 0.5); // after it
    ASSERT_TRUE(edit.done) << edit.why;
    EXPECT_EQ(edit.note, "");
}

TEST(ScriptEditTest, ValuesAreWrittenAsTheyReadBack)
{
    // Doubles get the fewest digits that read back as the same value: one for 0.1, sixteen for a
    // third.
    EXPECT_EQ(WriteSlotValue(ValueDbl, 0.1), "0.1");
    EXPECT_EQ(WriteSlotValue(ValueDbl, -2.5e-7), "-2.5e-07");
    EXPECT_EQ(WriteSlotValue(ValueDbl, 1.0 / 3.0), "0.3333333333333333");
    // Rounded to the nearest whole number; cutting would give -3.
    EXPECT_EQ(WriteSlotValue(ValueLng, -3.6), "-4");
    // 1e12 does not fit a 32-bit integer, so it is held at the largest one.
    EXPECT_EQ(WriteSlotValue(ValueLng, 1e12), "2147483647");
    EXPECT_EQ(WriteSlotValue(ValueBool, 1.0), "true");
    EXPECT_EQ(WriteSlotValue(ValueBool, 0.0), "false");
}

} // namespace
