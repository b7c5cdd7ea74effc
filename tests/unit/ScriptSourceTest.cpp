// What the reader keeps of where things came from: each line's kind and
// text, each token's place in the expanded line and in the line as written
// and its role, and the diagnostics of the reading. An editor rewrites a
// file by these places, so a token a define moved or made must say it has
// no place.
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

std::vector<Token> Tokens(const ScriptSource& source, int lineIndex)
{
    std::vector<Token> tokens;
    const ScriptLine& line = source.Line(lineIndex);
    for (int i = 0; i < line.tokenCount; ++i)
        tokens.push_back({std::string(source.TokenText(line, i)), source.Token(line, i).column,
                          source.RawColumn(line, i)});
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
        EXPECT_EQ(Tokens(s->Source(), s->Source().LineCount() - 1), c.tokens) << c.text;
    }
}

TEST(ScriptSource, EachLineKeepsItsKindCommandAndText)
{
    ScriptUnderTest s;
    EXPECT_FALSE(
        s.Load("// intro\n\n=500\n=0 Set scene.0.RUN\n Set scene.0.RUN\n=9 UsePattern 1\r\n"
               "DefinePattern 1 x..."));
    const ScriptSource& source = s->Source();
    ASSERT_EQ(source.LineCount(), 7);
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
        const ScriptLine& line = source.Line(i);
        EXPECT_EQ(line.number, i + 1);
        EXPECT_EQ(line.kind, want[i].kind) << "line " << i + 1;
        EXPECT_EQ(line.command, want[i].command) << "line " << i + 1;
        EXPECT_EQ(line.timeCount, want[i].timeCount) << "line " << i + 1;
        EXPECT_EQ(source.RawText(line), want[i].raw) << "line " << i + 1;
        EXPECT_EQ(source.ExpandedText(line), want[i].expanded) << "line " << i + 1;
    }
    // The event of line 4 is found from its time token.
    ASSERT_EQ(s->EventCount(), 2);
    const ScriptLine& setLine = source.Line(source.EventLine(0) - 1);
    EXPECT_EQ(source.TokenText(setLine, source.Find(setLine, TokenTime)), "=0");
}

// A token is asked for by its role: of several times the last, which
// counts; none where the line has no such token (a word left out, or a
// command that has none); and whether it stands on the line as written.
TEST(ScriptSource, ATokenIsFoundByItsRole)
{
    struct Case {
        const char* text; // the line looked at is the last one
        TokenRole role;
        const char* token; // nullptr: none
        bool written;
    };
    const std::string fade = "=0 Fade scene.1.dbl.0 from 0.5 to 1 time #2";
    const char* const music = "LoadMusic song.ogg 140 3";
    const Case cases[] = {
        {"#1 =20 Set scene.0.dbl.0 5", TokenTime, "=20", true},
        {"#1 =20 Set scene.0.dbl.0 5", TokenCommand, "Set", true},
        {"#1 =20 Set scene.0.dbl.0 5", TokenSlot, "scene.0.dbl.0", true},
        {"#1 =20 Set scene.0.dbl.0 5", TokenValue, "5", true},
        {"=0 Set scene.0.dbl.0", TokenValue, nullptr, false},
        {"Set scene.0.dbl.0 5", TokenTime, nullptr, false},
        {fade.c_str(), TokenFrom, "0.5", true},
        {fade.c_str(), TokenTo, "1", true},
        {fade.c_str(), TokenWord, "time", true},
        {fade.c_str(), TokenDuration, "#2", true},
        {fade.c_str(), TokenValue, nullptr, false},
        {"=0 Fade scene.0.dbl.0 from 0 to 1", TokenDuration, nullptr, false},
        // Made or moved by a define: there, but not on the line as written.
        {"Define LEN=#2\n=0 Fade scene.0.dbl.0 from 0 to 1 time LEN", TokenDuration, "#2", false},
        {"Define V=0.5\n=0 Set scene.0.dbl.0 V", TokenValue, "0.5", false},
        {"Define T==40\nT Set scene.0.dbl.0 1", TokenTime, "=40", false},
        {"Define A=1\nDefine B=2", TokenName, "B", true},
        {"Define A=1", TokenValue, "1", true},
        {"DefinePattern 3 x..x", TokenPattern, "3", true},
        {"DefinePattern 3 x..x", TokenCells, "x..x", true},
        {"=0 UsePattern 3", TokenPattern, "3", true},
        {"LoadImage eye eye.png", TokenHandle, "eye", true},
        {"LoadImage eye eye.png", TokenFile, "eye.png", true},
        {music, TokenFile, "song.ogg", true},
        {music, TokenBeatsPerMinute, "140", true},
        {music, TokenBeatsPerBar, "3", true},
        {"Goto #64", TokenTarget, "#64", true},
        {"=0 Sett x", TokenCommand, "Sett", true},
    };
    for (const Case& c : cases) {
        ScriptUnderTest s;
        s.Load(c.text);
        const ScriptSource& source = s->Source();
        const ScriptLine& line = source.Line(source.LineCount() - 1);
        const int index = source.Find(line, c.role);
        if (c.token)
            EXPECT_EQ(index >= 0 ? source.TokenText(line, index) : "(none)", c.token) << c.text;
        else
            EXPECT_EQ(index, -1) << c.text;
        EXPECT_EQ(source.Written(line, c.role), c.written) << c.text;
    }
}

// Every command of the table is one the reader runs, so no command word can
// be known to one part of the program and a syntax error to another.
TEST(ScriptSource, EveryCommandWordIsRead)
{
    for (const CommandInfo& command : Commands) {
        ScriptUnderTest s;
        const std::string line = "=0 " + std::string(command.word);
        s.Load(line);
        ASSERT_EQ(s->Source().LineCount(), 1);
        EXPECT_EQ(s->Source().Line(0).kind, LineCommand) << line;
        EXPECT_EQ(s->Source().Line(0).command, command.id) << line;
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
    const ScriptSource& source = s->Source();
    ASSERT_EQ(source.DiagnosticCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const ScriptDiagnostic& diagnostic = source.Diagnostic(i);
        EXPECT_EQ(diagnostic.line, want[i].line) << i;
        EXPECT_EQ(diagnostic.kind, want[i].kind) << i;
        EXPECT_EQ(source.DiagnosticText(diagnostic), want[i].text) << i;
    }
    ASSERT_EQ(s.host.errors.size(), 3u);
    EXPECT_EQ(s.host.errors[2].line, 1);
    EXPECT_EQ(s.host.errors[2].text, "=0 UsePattern 2");

    // A reading after a Clear keeps none of them.
    s->Clear();
    EXPECT_TRUE(s.Load("=0 Set scene.0.dbl.0 1"));
    EXPECT_EQ(source.DiagnosticCount(), 0);
    EXPECT_EQ(source.LineCount(), 1);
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
