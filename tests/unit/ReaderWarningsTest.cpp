// The checker's warnings: each line the reader reads as something else than
// it seems gets one warning that says what was read, on its own line number;
// lines that mean what they say get none.
#include "platform/PlatformTextStream.h"
#include "script/Script.h"
#include "scripttools/CheckingHost.h"
#include "scripttools/MemoryFileProbe.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs short scripts through the reader with a CheckingHost attached and compares the messages it
// prints with the expected wording. Warnings splits the printed text into "LINE: MESSAGE" entries,
// which the table of cases and the long pattern test look at. Check returns the text whole with
// its two counts, for the tests that compare the exact output, quoted script lines included. Both
// build a new Script and host for each text, so no define or pattern carries over from one case to
// the next.
struct Reading {
    // "LINE: MESSAGE", in the order printed: the warnings, and the notes
    // that say why a line was an error.
    std::vector<std::string> warnings;
    int problems = 0;
};

// Prints into a text stream under the name s.txt, then keeps the lines that carry a warning or
// note marker. The name is built into the parsing below, so the two must change together.
Reading Warnings(const std::string& text)
{
    PlatformTextStream out;
    Script script;
    // Every LoadImage and LoadMusic line in the cases names one of these two.
    const MemoryFileProbe files{"pic.png", "song.ogg"};
    CheckingHost host("s.txt", script, out.File(), files);
    script.ReportWarnings(true);
    // The host must be in place before the text is loaded, because most messages arise while lines
    // are being read.
    script.SetHost(&host);
    // The result is not checked: a case such as "=0 Sett scene.0.RUN" is a syntax error, and the
    // note printed with it is what the case wants.
    script.LoadText(text, nullptr);
    // Needs the whole script, since an event is judged against the script's End, and needs the
    // host still attached to print. The "End #2" case depends on this call.
    script.WarnOfUnreachedEvents();
    // The host is destroyed before the script, being declared after it, so the script must let go
    // of it first.
    script.SetHost(nullptr);
    Reading reading;
    reading.problems = host.Problems();
    const std::string printed = out.Take();
    int notes = 0;
    // Walks the text line by line; a last line without a newline runs to the end of the text.
    for (size_t from = 0; from < printed.size();) {
        size_t end = printed.find('\n', from);
        if (end == std::string::npos)
            end = printed.size();
        const std::string line = printed.substr(from, end - from);
        for (const std::string marker : {": warning: ", ": note: "}) {
            const size_t at = line.find(marker);
            // Quoted script lines are indented, so they fail the prefix test even when their own
            // words look like a marker. A "Syntax error" line has the prefix but no marker and is
            // skipped too.
            if (line.rfind("s.txt:", 0) != 0 || at == std::string::npos)
                continue;
            // "s.txt:" is 6 characters long, so the line number runs from there to the next colon.
            // For "s.txt:12: note: abc" that colon is at 8, which gives "12" and the entry "12:
            // abc".
            reading.warnings.push_back(line.substr(6, line.find(':', 6) - 6) + ": " +
                                       line.substr(at + marker.size()));
            // Notes are counted apart because the host's warning count leaves them out.
            notes += marker == ": note: " ? 1 : 0;
        }
        from = end + 1;
    }
    // Checks the parsing itself: if a warning were printed in a form the loop does not recognise,
    // the totals would differ, and the whole output is shown.
    EXPECT_EQ(host.Warnings() + notes, static_cast<int>(reading.warnings.size())) << printed;
    return reading;
}

struct LintCase {
    // One script, which may span several lines split by \n. Line numbers in the warning count from
    // 1.
    const char* text;
    const char* warning; // the first warning, "LINE: MESSAGE"; "" for none
};

// Numbers too large for 32 bits wrap, and the expected texts hold the wrapped value: 99999999999 -
// 23 * 4294967296 = 1215752191, as in the lng case. As a bar number it is then multiplied by 1920,
// and that product wraps again to 2076964992 ms.
TEST(ReaderWarnings, EachQuietChangeIsNamedWithWhatWasRead)
{
    // Scripts without a LoadMusic line count a bar as 1920 ms and a beat as 480 ms, so #2.1.5 is 2
    // * 1920 + 1.5 * 480 = 4560 ms. At 140 beats per minute a beat is cut from 428.57 to 428 ms;
    // over the 700 beats of 5 minutes that adds up to 0.4 s. At 125 a beat is exactly 480 ms, so
    // that script stays quiet. The quiet cases also sit on the edges of the ranges: 511 is the sum
    // of all the layer bits of scene 3, and 9 is its last caption.
    const LintCase cases[] = {
        // Times.
        {"=abc Set scene.0.dbl.0 1",
         "1: time =abc is not a whole number of milliseconds: read as 0 ms"},
        {"#x Set scene.0.dbl.0 1", "1: time #x is not a bar and beat in numbers: read as 0 ms"},
        {"#2.1.5x Set scene.0.dbl.0 1",
         "1: time #2.1.5x is not a bar and beat in numbers: read as 4560 ms"},
        {"# comment", "1: # alone is the time 0, not a comment (a comment starts with /)"},
        {"#99999999999 Set scene.0.dbl.0 1",
         "1: time #99999999999: bar 99999999999 is past the largest one (2147483647): read as "
         "2076964992 ms"},
        {"#-99999999999 Set scene.0.dbl.0 1",
         "1: time #-99999999999: bar -99999999999 is past the smallest one (-2147483648): read "
         "as -2076964992 ms"},
        {"=500 =1000 Set scene.0.RUN", "1: 2 times before Set: only the last, =1000, counts"},
        {"=100", "1: a time with no command: the line does nothing"},
        {"=1000 LoadImage logo pic.png",
         "1: LoadImage runs when the script is read: the time =1000 is ignored"},
        {"Trig scene.0.bool.1", "1: Trig without a time never takes effect"},
        {"=-5 Fade scene.0.dbl.0 from 0 to 1 time =10",
         "1: Fade at a time before the start (-5 ms) never takes effect"},
        // Slots and values.
        {"=0 Trig scene.1.dbl.2", "1: Trig always pulses a flag: dbl.2 pulses bool.2"},
        {"=0 Trig scene.1.bool.2 true", "1: Trig takes no value: true is ignored"},
        {"=0 Set scene.0.bool.0 True",
         "1: bool value True is read as false (only true, in lower case, is true)"},
        {"=0 Set scene.0.bool.0 1",
         "1: bool value 1 is read as false (only true, in lower case, is true)"},
        {"=0 Set scene.0.lng.0 2.7",
         "1: 2.7 into an lng slot, which holds whole numbers: read as 2"},
        {"=0 Set scene.0.lng.0 12abc", "1: value 12abc is not a number: read as 12"},
        {"=0 Set scene.0.lng.0 99999999999",
         "1: 99999999999 does not fit an lng slot (-2147483648 to 2147483647): read as "
         "1215752191"},
        {"=0 Set scene.0.dbl.3 abc", "1: value abc is not a number: read as 0"},
        {"=0 Set scene.0.dbl.0", "1: Set with no value: dbl.0 is set to 0"},
        {"=0 Set scene.0.bool.1", "1: Set with no value: bool.1 is set to false"},
        {"=0 Set scene.0.dbl.0 1 2", "1: Set ignores the words after its last one: 2"},
        {"=0 Set scene.1x.dbl.0 1", "1: scene number 1x is read as 1"},
        {"=0 Set scene.0.dbl.x 1", "1: slot index x is read as 0"},
        {"=0 Set scene.0.bool.10 true",
         "1: bool.10 of scene 0 is the sync flag: the pattern clock sets it back in the same "
         "frame"},
        {"=0 Set scene.0.RUNNING true", "1: RUNNING is never replaced: RUN, which it begins "
                                        "with, is replaced first"},
        // Values a scene reads but does nothing with.
        {"=0 Set scene.4.lng.0 7",
         "1: scene 4 (particles) knows 0 (swarm), 1 (sprites) in lng.0 (figure): 7 is none of "
         "them"},
        {"=0 Set scene.3.lng.1 1000000",
         "1: scene 3 (eye montage) reads lng.1 (caption) from 0 to 9: 1000000 is outside it"},
        {"=0 Set scene.3.lng.0 1024",
         "1: scene 3 (eye montage) reads lng.0 (layers) as a sum of 1 (eye and pupil), 2 (hand "
         "clip), 32 (second hand clip), 8 (lungs clip), 64 (eyes clip), 128 (face clip), 256 "
         "(second face clip), 16 (caption), 4 (TV noise and frame): 1024 holds other bits"},
        {"=0 Set scene.5.lng.0 -1",
         "1: scene 5 (post-processing) knows 0 (test), 1 (zoom), 2 (wave), 3 (invert), 4 (wave "
         "and invert), 5 (contrast) in lng.0 (program): -1 is none of them"},
        {"=0 Fade scene.1.dbl.0 from 0 to 2 time =100",
         "1: scene 1 (road) reads dbl.0 (brightness) from 0 to 1: 2 is outside it"},
        // Fades.
        {"=0 Fade scene.0.dbl.0 to 1 from 0 time =100",
         "1: Fade reads its words by position (from A to B time D), not by name: this fades "
         "from 1 to 0 over =100"},
        {"=0 Fade effect.0.dbl.0 from 0 to 1 time =100",
         "1: Fade does not read the word before the scene number: effect.0 is scene 0"},
        {"=0 Fade scene.0.dbl.12 from 0 to 1 time =100",
         "1: a fade's slot index runs from 0 to 9: 12 is read as 0, so it fades dbl.0"},
        {"=0 Fade scene.0.dbl.0 from 0 to 1 time 500",
         "1: fade time 500 is not a time (write =500 or #bar.beat): read as 0, so the fade sets "
         "its end value at once"},
        {"=0 Fade scene.0.dbl.0 from 0 to x time =100", "1: value x is not a number: read as 0"},
        // Patterns, assets and flow.
        {"=0 UsePattern\nDefinePattern 0 x", "1: UsePattern with no number: read as pattern 0"},
        {"DefinePattern 2x x...", "1: pattern number 2x is read as 2"},
        {"LoadImage logo pic.png more words",
         "1: LoadImage ignores the words after its last one: more words"},
        {"LoadMusic song.ogg 140 4",
         "1: at 140 beats per minute a beat is read as 428 ms, not 428.57: \"#\" times run 0.4 "
         "s early after 5 minutes of music"},
        {"LoadMusic song.ogg 120 x", "1: beats per bar x is read as 4"},
        {"End 5000", "1: End 5000 is not a time (write =ms or #bar.beat): read as 0 ms"},
        {"Goto", "1: Goto with no time: read as 0 ms"},
        // Defines.
        {"Define SPEED=1.5\nDefine SPEED=2.0",
         "2: SPEED is already defined (as 1.5), so this line reads Define 1.5=2.0 and defines "
         "1.5; SPEED stays 1.5"},
        {"Define A = 1 2", "1: a define's value is one word: A is 1, and 2 is ignored"},
        {"Define INK=3\n=0 Set scene.0.dbl.0 BLINK", "2: INK is replaced inside the word BLINK"},
        // The words the reader does not know.
        {"=0 Sett scene.0.RUN", "1: unknown command Sett; did you mean Set?"},
        {"=0 set scene.0.RUN", "1: unknown command set; did you mean Set?"},
        {"=0 Frobnicate", "1: unknown command Frobnicate (a line starts with a time, a command "
                          "or /)"},
        {"=0 Set\tscene.0.RUN", "1: a tab after Set: a command is followed by a space"},
        {"=0\tSet scene.0.RUN", "1: a tab after the time =0: a time is followed by a space"},
        {" =0 Set scene.0.RUN", "1: the line starts with a space: its first word must start the "
                                "line"},
        {"  ", "1: a line of blanks only is not an empty line: remove the blanks"},
        // After the end.
        {"End #2\n#3 Set scene.0.RUN", "2: at 5760 ms, after the script's End at 3840 ms: the "
                                       "run stops before it"},
        // Lines that mean what they say.
        {"=0 Set scene.0.RUN // starts the background", ""},
        {"#1.2 Set scene.0.lng.0 -7\n#2 Fade scene.0.dbl.0 from 0 to 1.5 time #1", ""},
        {"Define _IMG_DIR=data/\nLoadImage logo pic.png\nDefine SPEED=2\n=0 Set scene.4.dbl.2 "
         "SPEED",
         ""},
        {"LoadMusic song.ogg 125 4\nDefinePattern 0 x...\n#0 UsePattern 0\n#4 DisablePattern\nEnd "
         "#8\n#0 Trig scene.0.bool.2",
         ""},
        {"// a comment with RUNNING and Sett in it\n\n#0 Set scene.0.bool.1 false", ""},
        {"#0000000000001 Set scene.0.dbl.0 1", ""},
        {"=0 Set scene.3.lng.0 511\n=0 Set scene.3.lng.1 9\n=0 Set scene.5.lng.0 5\n"
         "=0 Fade scene.3.dbl.0 from 1 to 0 time =10\n=0 Set scene.7.lng.0 99",
         ""},
    };
    for (const LintCase& c : cases) {
        const Reading reading = Warnings(c.text);
        // An empty expectation means the script must give no warning and no note at all.
        if (!*c.warning) {
            // The message after the check is evaluated only when it fails, and then the list has a
            // first entry to show.
            EXPECT_TRUE(reading.warnings.empty()) << c.text << "\n  -> " << reading.warnings[0];
            continue;
        }
        // Stops the test when nothing was reported, as the next line reads the first entry.
        ASSERT_FALSE(reading.warnings.empty()) << c.text;
        // Only the first entry is compared, so a case that gives several must expect the earliest
        // one printed.
        EXPECT_EQ(reading.warnings[0], c.warning) << c.text;
    }
}

TEST(ReaderWarnings, ALongPatternSaysHowMuchIsCut)
{
    // 130 rows against a limit of 128 leaves 2 to be cut, and the cut gives one warning, not one
    // for each character.
    const Reading reading = Warnings("DefinePattern 0 " + std::string(130, 'x'));
    ASSERT_EQ(reading.warnings.size(), 1u);
    EXPECT_EQ(reading.warnings[0],
              "1: a pattern holds 128 rows: the last 2 characters are ignored");
}

// What the checker printed, unparsed, with the host's own counts of errors and of warnings.
struct Printed {
    std::string text;
    int problems = 0;
    int warnings = 0;
};

// Unlike Warnings, it leaves out the search for events after the End, so the text holds only what
// loading the script printed. It also lists no files, so its scripts should load none.
Printed Check(const std::string& script_text)
{
    PlatformTextStream out;
    Script script;
    const MemoryFileProbe files{};
    CheckingHost host("s.txt", script, out.File(), files);
    script.ReportWarnings(true);
    script.SetHost(&host);
    script.LoadText(script_text, nullptr);
    script.SetHost(nullptr);
    Printed printed{out.Take(), host.Problems(), host.Warnings()};
    return printed;
}

// An unknown command is an error of the reader; the note under it says why,
// as compilers print a cause, and is counted as neither.
TEST(ReaderWarnings, TheSyntaxErrorHasANoteThatSaysWhy)
{
    // The quoted line is the script line after its words were replaced: RUN is printed as "bool.0
    // true". It appears twice, once under the error and once under the note. The leading blank of
    // the last case is kept, which makes its quote five spaces deep.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"=0 Sett scene.0.RUN", "s.txt:1: Syntax error\n    =0 Sett scene.0.bool.0 true\n"
                                "s.txt:1: note: unknown command Sett; did you mean Set?\n"
                                "    =0 Sett scene.0.bool.0 true\n"},
        // The tab made the time swallow the command word.
        {"=100\tSet scene.2.dbl.0 1", "s.txt:1: Syntax error\n    =100\tSet scene.2.dbl.0 1\n"
                                      "s.txt:1: note: a tab after the time =100: a time is "
                                      "followed by a space\n    =100\tSet scene.2.dbl.0 1\n"},
        {" Set scene.0.RUN", "s.txt:1: Syntax error\n     Set scene.0.bool.0 true\n"
                             "s.txt:1: note: the line starts with a space: its first word must "
                             "start the line\n     Set scene.0.bool.0 true\n"},
    };
    for (const auto& c : cases) {
        const Printed printed = Check(c.text);
        EXPECT_EQ(printed.text, c.printed);
        EXPECT_EQ(printed.problems, 1) << c.text;
        EXPECT_EQ(printed.warnings, 0) << c.text;
    }
}

// A script saved with a byte-order mark reads as the same script without
// one, with a warning that it was skipped.
TEST(ReaderWarnings, AByteOrderMarkIsSkippedWithAWarning)
{
    // The mark is the three bytes EF BB BF. A hex escape in a string goes on for as long as hex
    // digits follow, so the "=" right after it is what ends the last one; a script starting with a
    // digit or a letter from A to F would need a split string.
    const Printed printed = Check("\xEF\xBB\xBF=0 Set scene.0.RUN\n=16 Set scene.0.dbl.0 1");
    EXPECT_EQ(printed.problems, 0) << printed.text;
    EXPECT_EQ(printed.warnings, 1) << printed.text;
    // The whole output is compared, so the quoted line must come without the mark and the second
    // script line must print nothing.
    EXPECT_EQ(printed.text, "s.txt:1: warning: the file starts with a UTF-8 byte-order mark, "
                            "which is skipped\n    =0 Set scene.0.bool.0 true\n");

    // Loaded with no host attached: the mark is skipped all the same, the stored first line begins
    // at "=0", and its event is counted.
    auto script = std::make_unique<Script>();
    ASSERT_TRUE(script->LoadText("\xEF\xBB\xBF=0 Set scene.0.RUN", nullptr));
    EXPECT_EQ(script->Source().RawText(script->Source().Line(0)), "=0 Set scene.0.RUN");
    EXPECT_EQ(script->EventCount(), 1);
    // A mark anywhere else is no mark: it is a word the reader does not know.
    auto later = std::make_unique<Script>();
    // Here the mark opens the second line, so the load as a whole fails although the first line is
    // sound.
    EXPECT_FALSE(later->LoadText("=0 Set scene.0.RUN\n\xEF\xBB\xBF=0 Set scene.0.RUN", nullptr));
}

} // namespace
