// The script as read, apart from what it means: the text, each line with its
// number, its text as written and as the defines expanded it, what the line
// is (a command, a comment, ...), each token's place and role (the time, the
// slot, the value, the duration, ...), the line each event came from, and
// every error and warning of the reading. Tools ask it where a token is by
// its role; an editor rewrites that token by it and leaves every other byte
// as it was.
// Does not: cut or read the words (the script does, and records each token
// here as it cuts it), hold any event, or tell a host anything.
#pragma once

#include "script/ScriptCommands.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What a token is to its line. A command's reader records each token it
// cuts with its role; whoever looks for a token asks by role.
enum TokenRole : unsigned char {
    TokenTime,           // a time prefix; of several, the last counts
    TokenCommand,        // the command word, or the word that is no command
    TokenSlot,           // scene.N.TYPE.INDEX of a Set, Trig or Fade
    TokenValue,          // a Set's value, a Define's value
    TokenWord,           // a Fade's from, to and time, read by position only
    TokenFrom,           // a Fade's start value
    TokenTo,             // a Fade's end value
    TokenDuration,       // a Fade's length, a time
    TokenName,           // a Define's name
    TokenPattern,        // a pattern's number
    TokenCells,          // a DefinePattern's rows
    TokenHandle,         // a LoadImage's picture handle
    TokenFile,           // a LoadImage's or LoadMusic's file
    TokenBeatsPerMinute, // a LoadMusic's tempo
    TokenBeatsPerBar,
    TokenTarget, // the time a Goto or End names
};

// A token's place in its expanded line, in bytes from the line's start
// (ScriptSource::RawColumn gives its place in the line as written).
struct TokenPlace {
    int column = -1;
    int length = 0;
    TokenRole role = TokenCommand;
};

// A token as a command's reader cuts it: a view of the line being read.
struct RoleToken {
    TokenRole role;
    std::string_view text;
};

enum LineKind {
    LineEmpty,   // nothing at all
    LineTimes,   // time prefixes and nothing after them
    LineComment, // a word starting with "/" (after any times)
    LineCommand, // a command word (after any times)
    LineUnknown, // a word that is no command: a syntax error
    LineTooLong, // defines grew it past the reader's limit: not read
};

struct ScriptLine {
    int number = 0; // counted from 1
    LineKind kind = LineEmpty;
    CommandWord command = CommandNone;
    // Tokens, in the order the reader met them: every time prefix, then the
    // command word (or the word it did not know), then the command's words
    // as the command cut them (empty ones left out).
    int firstToken = 0;
    int tokenCount = 0;
    int timeCount = 0; // the first timeCount tokens are the time prefixes

    // Where the source keeps the line's text (RawText, ExpandedText).
    size_t rawBegin = 0;
    size_t rawLength = 0;
    size_t expandedBegin = 0;
    size_t expandedLength = 0;
    bool expanded = false; // the defines changed it, and it is kept apart
    bool dropped = false;  // the defines changed it, but past MaxKeptExpansion
};

// A note says why the error before it was made.
enum DiagnosticKind { DiagnosticError, DiagnosticWarning, DiagnosticNote };

// One error or warning, said of a line (0: the file as a whole); its text
// is kept by the source (DiagnosticText).
struct ScriptDiagnostic {
    int line = 0;
    DiagnosticKind kind = DiagnosticError;
    const char* fixedText = nullptr; // an error's text, one of the reader's own
    size_t textBegin = 0;            // or where the source keeps a warning's
    size_t textLength = 0;
};

// A line's place as a host is told it: its number and its expanded text.
struct LinePlace {
    int number = 0;
    const char* text = "";
};

class ScriptSource {
public:
    // Expanded lines kept over the whole script: past this the rest are not
    // kept, as defines can grow each line to the reader's limit.
    static constexpr size_t MaxKeptExpansion = size_t{64} << 20;

    // Reading. The text is kept first; then each line is begun, its kind
    // and tokens recorded, and ended. Cleared in place, so a reading after
    // the first allocates little.
    void Clear();
    // Keeps text; returns the kept copy, past a leading UTF-8 byte-order
    // mark (editors may save one: it is no part of the first line).
    std::string_view Keep(std::string_view text);
    // raw is a view of the kept text. Returns the line to expand and read,
    // holding raw: the tokens recorded are views of it. Its room is kept
    // from line to line (and across Clear).
    std::string& BeginLine(int number, std::string_view raw);
    void SetKind(LineKind kind, CommandWord command = CommandNone);
    void RecordToken(TokenRole role, std::string_view token)
    {
        if (!reading || token.empty())
            return;
        TokenPlace& place = tokens.emplace_back();
        place.column = static_cast<int>(token.data() - current.data());
        place.length = static_cast<int>(token.size());
        place.role = role;
        ScriptLine& line = lines.back();
        ++line.tokenCount;
        if (role == TokenTime)
            ++line.timeCount;
    }
    void RecordTokens(std::initializer_list<RoleToken> words);
    // The events from the last recorded up to eventCount came from the line.
    void MadeEvents(int eventCount);
    // changed: the defines changed the line, which is then kept apart.
    void EndLine(bool changed);
    // A warning's or note's text is kept; an error's is one of the reader's
    // fixed texts, kept by pointer.
    void AddDiagnostic(int line, DiagnosticKind kind, const char* message);
    bool Reading() const { return reading; }
    // The line being read, and its text as expanded.
    const ScriptLine& Current() const { return lines.back(); }
    const std::string& CurrentText() const { return current; }

    // The whole text as read: each line's raw text is a view of it, and its
    // rawBegin a place in it.
    std::string_view Text() const { return source; }
    bool ByteOrderMark() const { return byteOrderMark; }
    // What the reading found, line by line (Line(0) is line 1).
    int LineCount() const { return static_cast<int>(lines.size()); }
    const ScriptLine& Line(int index) const { return lines[static_cast<size_t>(index)]; }
    std::string_view RawText(const ScriptLine& line) const;
    // The line as the defines left it; the raw text where they changed
    // nothing, or where a script's expansions passed MaxKeptExpansion (the
    // line's TokenText is then empty).
    std::string_view ExpandedText(const ScriptLine& line) const;
    const TokenPlace& Token(const ScriptLine& line, int index) const
    {
        return tokens[static_cast<size_t>(line.firstToken + index)];
    }
    std::string_view TokenText(const ScriptLine& line, int index) const;
    // Where the token stands in the line as written, or -1 when the defines
    // moved or made it (the expansion changed the line before or inside
    // it): the place an edit of the file rewrites.
    int RawColumn(const ScriptLine& line, int index) const;
    // The line's token of that role (of its times, the last, which counts),
    // or -1 when the line has none.
    int Find(const ScriptLine& line, TokenRole role) const;
    // Whether the line has a token of that role written on it as it stands
    // in the file (not made or moved by a define).
    bool Written(const ScriptLine& line, TokenRole role) const;
    // The line of the script that made event index (counted from 1).
    int EventLine(int index) const { return eventLines[static_cast<size_t>(index)]; }
    // Every error and warning of the reading, in the order they were said.
    int DiagnosticCount() const { return static_cast<int>(diagnostics.size()); }
    const ScriptDiagnostic& Diagnostic(int index) const
    {
        return diagnostics[static_cast<size_t>(index)];
    }
    std::string_view DiagnosticText(const ScriptDiagnostic& diagnostic) const;

private:
    std::string source;
    bool byteOrderMark = false; // the text starts with one, which was skipped
    std::vector<ScriptLine> lines;
    std::string expansions; // the expanded lines that differ from the text
    std::vector<TokenPlace> tokens;
    std::vector<int> eventLines;
    std::vector<ScriptDiagnostic> diagnostics;
    std::string diagnosticTexts; // every warning's text, one after the other
    bool reading = false;
    std::string current; // the line being read, as the defines expand it
};
