// What the reader keeps of where things came from: each line's kind and
// text, each token's place in the expanded line and in the line as written,
// and the diagnostics of the reading. An editor rewrites a file by these
// places, so a token a define moved or made must say it has no place.
#include "ScriptFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Token {
    std::string text;
    int column;
    int rawColumn;
};

std::vector<Token> Tokens(const Script& script, int lineIndex)
{
    std::vector<Token> tokens;
    const ScriptLine& line = script.Line(lineIndex);
    for (int i = 0; i < line.tokenCount; ++i)
        tokens.push_back({std::string(script.TokenText(line, i)), script.Token(line, i).column,
                          script.RawColumn(line, i)});
    return tokens;
}

bool operator==(const Token& a, const Token& b)
{
    return a.text == b.text && a.column == b.column && a.rawColumn == b.rawColumn;
}

std::ostream& operator<<(std::ostream& out, const Token& token)
{
    return out << '"' << token.text << "\"@" << token.column << "/" << token.rawColumn;
}

TEST(ScriptSource, EachTokenKeepsItsPlaceInTheExpandedAndTheWrittenLine)
{
    struct Case {
        const char* text; // the line looked at is the last one
        std::vector<Token> tokens;
    };
    const Case cases[] = {
        {"=1000 Set scene.0.dbl.0 5 // fades in",
         {{"=1000", 0, 0}, {"Set", 6, 6}, {"scene.0.dbl.0", 10, 10}, {"5", 24, 24}}},
        {"#2.1\t=5  Fade scene.1.dbl.0 from 0 to 1 time #1",
         {{"#2.1\t=5", 0, 0},
          {"Fade", 9, 9},
          {"scene.1.dbl.0", 14, 14},
          {"from", 28, 28},
          {"0", 33, 33},
          {"to", 35, 35},
          {"1", 38, 38},
          {"time", 40, 40},
          {"#1", 45, 45}}},
        // A define inside a token leaves it no place in the file; the tokens
        // after it are found from the line's end.
        {"Define SCENE=scene.3\n#2 Set SCENE.dbl.0 1.5",
         {{"#2", 0, 0}, {"Set", 3, 3}, {"scene.3.dbl.0", 7, -1}, {"1.5", 21, 19}}},
        {"=0 Set scene.2.RUN",
         {{"=0", 0, 0}, {"Set", 3, 3}, {"scene.2.bool.0", 7, -1}, {"true", 22, -1}}},
        {"Define BEAT==250\nBEAT Trig scene.0.bool.1",
         {{"=250", 0, -1}, {"Trig", 5, 5}, {"scene.0.bool.1", 10, 10}}},
        {"Define _IMG_DIR=data/png/\nLoadImage eye eye.png",
         {{"LoadImage", 0, 0}, {"eye", 10, 10}, {"eye.png", 14, 14}}},
        {"DefinePattern 3 x...x.x.",
         {{"DefinePattern", 0, 0}, {"3", 14, 14}, {"x...x.x.", 16, 16}}},
        {"LoadMusic song.ogg 140 4",
         {{"LoadMusic", 0, 0}, {"song.ogg", 10, 10}, {"140", 19, 19}, {"4", 23, 23}}},
        {"End #64", {{"End", 0, 0}, {"#64", 4, 4}}},
        {"Sett scene.0.bool.0", {{"Sett", 0, 0}}},
    };
    for (const Case& c : cases) {
        ScriptUnderTest s;
        s.Load(c.text);
        EXPECT_EQ(Tokens(*s.script, s->LineCount() - 1), c.tokens) << c.text;
    }
}

TEST(ScriptSource, EachLineKeepsItsKindCommandAndText)
{
    ScriptUnderTest s;
    EXPECT_FALSE(
        s.Load("// intro\n\n=500\n=0 Set scene.0.RUN\n Set scene.0.RUN\n=9 UsePattern 1\r\n"
               "DefinePattern 1 x..."));
    ASSERT_EQ(s->LineCount(), 7);
    struct Want {
        LineKind kind;
        CommandWord command;
        int timeCount;
        const char* raw;
        const char* expanded;
    };
    const Want want[] = {
        {LineComment, CommandNone, 0, "// intro", "// intro"},
        {LineEmpty, CommandNone, 0, "", ""},
        {LineTimes, CommandNone, 1, "=500", "=500"},
        {LineCommand, CommandSet, 1, "=0 Set scene.0.RUN", "=0 Set scene.0.bool.0 true"},
        {LineUnknown, CommandNone, 0, " Set scene.0.RUN", " Set scene.0.bool.0 true"},
        {LineCommand, CommandUsePattern, 1, "=9 UsePattern 1", "=9 UsePattern 1"},
        {LineCommand, CommandDefinePattern, 0, "DefinePattern 1 x...", "DefinePattern 1 x..."},
    };
    for (int i = 0; i < 7; ++i) {
        const ScriptLine& line = s->Line(i);
        EXPECT_EQ(line.number, i + 1);
        EXPECT_EQ(line.kind, want[i].kind) << "line " << i + 1;
        EXPECT_EQ(line.command, want[i].command) << "line " << i + 1;
        EXPECT_EQ(line.timeCount, want[i].timeCount) << "line " << i + 1;
        EXPECT_EQ(s->RawText(line), want[i].raw) << "line " << i + 1;
        EXPECT_EQ(s->ExpandedText(line), want[i].expanded) << "line " << i + 1;
    }
    // The event of line 4 is found from its time token.
    ASSERT_EQ(s->EventCount(), 2);
    const ScriptLine& setLine = s->Line(s->EventLine(0) - 1);
    EXPECT_EQ(s->TokenText(setLine, setLine.timeCount - 1), "=0");
}

// Every command of the table is one the reader runs, so no command word can
// be known to one part of the program and a syntax error to another.
TEST(ScriptSource, EveryCommandWordIsRead)
{
    for (const CommandInfo& command : Commands) {
        ScriptUnderTest s;
        const std::string line = "=0 " + std::string(command.word);
        s.Load(line);
        ASSERT_EQ(s->LineCount(), 1);
        EXPECT_EQ(s->Line(0).kind, LineCommand) << line;
        EXPECT_EQ(s->Line(0).command, command.id) << line;
        for (const RecordingHost::Error& error : s.host.errors)
            EXPECT_NE(error.message, "Syntax error") << line;
        EXPECT_EQ(FindCommand(command.word), &command);
    }
    // Case counts, and nothing but the whole word is a command.
    for (const char* word : {"set", "SET", "Se", "Sets", "LoadImages", "", "#1"})
        EXPECT_EQ(FindCommand(word), nullptr) << word;
}

TEST(ScriptSource, DiagnosticsAreKeptInTheOrderTheyWereSaid)
{
    ScriptUnderTest s;
    s->ReportWarnings(true);
    EXPECT_FALSE(s.Load("=0 UsePattern 2\n=0 Set scene.0.dbl.0 abc\nSett x\nLoadImage eye"));
    struct Want {
        int line;
        DiagnosticKind kind;
        const char* text;
    };
    const Want want[] = {
        {2, DiagnosticWarning, "value abc is not a number: read as 0"},
        {3, DiagnosticError, "Syntax error"},
        {3, DiagnosticNote, "unknown command Sett; did you mean Set?"},
        {4, DiagnosticError, "Missing image handle or filename"},
        // Known only once every line is read, said of the line that used it.
        {1, DiagnosticError, "Pattern used but not defined (it has no rows)"},
    };
    ASSERT_EQ(s->DiagnosticCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const ScriptDiagnostic& diagnostic = s->Diagnostic(i);
        EXPECT_EQ(diagnostic.line, want[i].line) << i;
        EXPECT_EQ(diagnostic.kind, want[i].kind) << i;
        EXPECT_EQ(s->DiagnosticText(diagnostic), want[i].text) << i;
    }
    ASSERT_EQ(s.host.errors.size(), 3u);
    EXPECT_EQ(s.host.errors[2].line, 1);
    EXPECT_EQ(s.host.errors[2].text, "=0 UsePattern 2");

    // A reading after a Clear keeps none of them.
    s->Clear();
    EXPECT_TRUE(s.Load("=0 Set scene.0.dbl.0 1"));
    EXPECT_EQ(s->DiagnosticCount(), 0);
    EXPECT_EQ(s->LineCount(), 1);
}

TEST(ScriptSource, AssetsAreGivenTheirOwnLine)
{
    ScriptUnderTest s;
    s.Load("Define D=data/\nDefine _IMG_DIR=D\n\nLoadImage eye eye.png\nLoadMusic song.ogg 120 4");
    const std::vector<std::pair<int, std::string>> want = {{4, "LoadImage eye eye.png"},
                                                           {5, "LoadMusic song.ogg 120 4"}};
    EXPECT_EQ(s.host.assetLines, want);
}

} // namespace
