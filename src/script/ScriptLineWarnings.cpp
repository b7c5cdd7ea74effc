// The script's warnings of the line being read, found from the tokens its
// source recorded and said through the host, and, after the whole script, of
// the events it never reaches.
#include "script/Script.h"
#include "script/ScriptHost.h"
#include "script/ScriptWarnings.h"

#include <cstdint>
#include <cstdio>

void Script::SayWarning(const char* message)
{
    source.AddDiagnostic(lineNumber, DiagnosticWarning, message);
    host->LineWarning(message, lineNumber, source.CurrentText().c_str());
}

void Script::Warning(const char* message)
{
    if (static_cast<size_t>(commandWarningCount) == commandWarnings.size())
        commandWarnings.emplace_back();
    commandWarnings[static_cast<size_t>(commandWarningCount++)].assign(message);
}

void Script::WarnOfLine()
{
    // The line's own warnings are said at once; its command's, kept while
    // the command ran, after them.
    struct AtOnce final : WarningSink {
        explicit AtOnce(Script& owner) : script(owner) {}
        void Warning(const char* message) override { script.SayWarning(message); }
        Script& script;
    } atOnce(*this);
    const ScriptLine& line = source.Current();
    if (line.number == 1 && source.ByteOrderMark())
        Say(atOnce, "the file starts with a UTF-8 byte-order mark, which is skipped");
    WarnDefineUses(*this, source.RawText(line), atOnce);
    std::string_view lastTime;
    for (int i = 0; i < line.timeCount; ++i) {
        const std::string_view time = source.TokenText(line, i);
        const size_t tab = time.find('\t');
        if (tab != std::string_view::npos) {
            // The reader read on past the tab; its author meant a new word.
            // (Where that left no command, the error's note says so.)
            if (line.kind != LineUnknown)
                SayTabAfterTime(time, atOnce);
            return;
        }
        // (Where "#" left no command, the error's note says so.)
        if (!(line.kind == LineUnknown && time == "#"))
            WarnTimeToken(*this, time, atOnce);
        lastTime = time;
    }
    switch (line.kind) {
    case LineTimes:
        Say(atOnce, "a time with no command: the line does nothing");
        return;
    case LineUnknown: // its error has a note that says why
        return;
    case LineCommand:
        WarnTiming(*this, Commands[line.command], line.timeCount, lastTime, atOnce);
        for (int i = 0; i < commandWarningCount; ++i)
            SayWarning(commandWarnings[static_cast<size_t>(i)].c_str());
        return;
    case LineEmpty:
    case LineComment:
    case LineTooLong:
        return;
    }
}

void Script::NoteWhyUnknown(std::string_view token)
{
    struct AsNote final : WarningSink {
        explicit AsNote(Script& owner) : script(owner) {}
        void Warning(const char* message) override
        {
            const LinePlace place = script.Here();
            script.source.AddDiagnostic(place.number, DiagnosticNote, message);
            script.host->LineNote(message, place.number, place.text);
        }
        Script& script;
    } asNote(*this);
    // A tab after a time made the time swallow the command word; a "#"
    // meant as a comment is a time, and what follows it the unknown word.
    const int times = source.Reading() ? source.Current().timeCount : 0;
    for (int i = 0; i < times; ++i) {
        const std::string_view time = source.TokenText(source.Current(), i);
        if (time.find('\t') != std::string_view::npos) {
            SayTabAfterTime(time, asNote);
            return;
        }
        if (time == "#") {
            SayHashAlone(asNote);
            return;
        }
    }
    WarnUnknown(token, source.CurrentText(), asNote);
}

void Script::WarnOfUnreachedEvents()
{
    const unsigned end = loaded.endTime;
    char sentence[160];
    for (int i = 0; i < loaded.eventCount; ++i) {
        const unsigned start = loaded.events[i].start;
        if (start == NoTime || static_cast<std::int32_t>(start) < 0 || start <= end)
            continue;
        std::snprintf(sentence, sizeof sentence,
                      "at %u ms, after the script's %s at %u ms: the run stops before it", start,
                      CommandName(CommandEnd), end);
        const int number = source.EventLine(i);
        lineScratch.assign(source.ExpandedText(source.Line(number - 1)));
        source.AddDiagnostic(number, DiagnosticWarning, sentence);
        host->LineWarning(sentence, number, lineScratch.c_str());
    }
}
