// Names what the reader quietly does to a line that its author may not
// expect: a time or a number it reads as something else, a word it ignores,
// a define that rewrote a name, a command it does not know (with the nearest
// one it does). Each finding is one sentence for the author, handed to a sink.
// Does not: report the reader's errors (the reader does), change what was
// read, know about files, or print anything itself.
#pragma once

#include <string_view>

class Script;

class LintSink {
public:
    virtual void Warning(const char* message) = 0;

protected:
    ~LintSink() = default;
};

// raw is the line as written (up to a NUL byte), expanded the line the
// reader ran; script has just read it (its defines and tempo are as they
// stand after this line).
void LintLine(const Script& script, std::string_view raw, std::string_view expanded,
              LintSink& sink);

// After the whole script was read: each timed line whose event comes after
// the script's End, which the run therefore never reaches; said of the
// event's index (Script::EventLine gives its line).
class LintEventSink {
public:
    virtual void EventWarning(int eventIndex, const char* message) = 0;

protected:
    ~LintEventSink() = default;
};
void LintEvents(const Script& script, LintEventSink& sink);
