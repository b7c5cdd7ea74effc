// Where the reader found what it read: each line of the file with its
// number, its text as written and as expanded by the defines, what the line
// is (a command, a comment, ...), the place of each of its tokens, and the
// errors and warnings it drew. Tools use these to point at a line or a token,
// and an editor to rewrite one token and leave every other byte as it was.
// Does not: hold the text itself (the script keeps it) or any event.
#pragma once

#include "script/ScriptCommands.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A token's place in its expanded line, in bytes from the line's start
// (Script::RawColumn gives its place in the line as written).
struct TokenPlace {
    int column = -1;
    int length = 0;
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

    // Where the script keeps the line's text (Script::RawText, ExpandedText).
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
// is kept by the script (Script::DiagnosticText).
struct ScriptDiagnostic {
    int line = 0;
    DiagnosticKind kind = DiagnosticError;
    const char* fixedText = nullptr; // an error's text, one of the reader's own
    size_t textBegin = 0;            // or where the script keeps a warning's
    size_t textLength = 0;
};

// A line's place as a host is told it: its number and its expanded text.
struct LinePlace {
    int number = 0;
    const char* text = "";
};
