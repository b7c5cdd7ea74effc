// Script loading, line dispatch and tempo.
#include "script/Script.h"

#include "script/ScriptHost.h"
#include "script/TextTokens.h"

#include <cassert>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

// The defines every script starts with.
struct BuiltIn {
    std::string_view name;
    const char* value;
};
constexpr BuiltIn BuiltInDefines[] = {
    {"RUNNING", "bool.0"}, {"RUN", "bool.0 true"}, {"STOP", "bool.0 false"}};

// The value of a built-in define, or null for any other name.
const char* BuiltInValue(std::string_view name)
{
    for (const BuiltIn& define : BuiltInDefines)
        if (define.name == name)
            return define.value;
    return nullptr;
}

} // namespace

Script::Script() : host(&QuietScriptHost()) { Clear(); }

Script::~Script() = default;

void Script::Loaded::Reset()
{
    // Only the records before eventCount were ever written.
    for (int i = 0; i < eventCount; ++i)
        events[i] = ScriptEvent{};
    static_cast<LoadedNumbers&>(*this) = LoadedNumbers{};
    // A pattern of no rows is as new (DefinePattern clears one before it
    // fills it), so only the others are cleared.
    for (Pattern& pattern : patterns)
        if (pattern.length > 0)
            pattern = Pattern{};
    // The built-in defines keep their entries (only their values are set
    // again); the map holds nothing else afterwards.
    for (auto entry = defines.begin(); entry != defines.end();) {
        const char* const value = BuiltInValue(entry->first);
        if (!value) {
            entry = defines.erase(entry);
            continue;
        }
        entry->second.assign(value);
        ++entry;
    }
    // A new script has none of them yet (reading never removes one).
    if (defines.size() != std::size(BuiltInDefines))
        for (const BuiltIn& define : BuiltInDefines)
            defines.emplace(define.name, define.value);
}

void Script::Clear()
{
    loaded.Reset();
    playback.Reset();
    textures = nullptr;
    lineNumber = 0;
    loadOk = false;
    tempoChanges.clear();
    source.Clear();
    SetBPM(125, 4);
}

void Script::SetHost(ScriptHost* newHost) { host = newHost ? newHost : &QuietScriptHost(); }

bool Script::Load(const char* path, TextureManager* registry)
{
    // The name is UTF-8 on every system.
    const std::filesystem::path name = std::filesystem::u8path(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error))
        return false; // missing, or a folder: nothing to read
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    return LoadText(contents.str(), registry);
}

bool Script::LoadText(std::string_view text, TextureManager* registry)
{
    assert((!registry || host != &QuietScriptHost()) &&
           "Script::Load with a registry needs a host that loads pictures: call SetHost first");
    loadOk = true;
    lineNumber = 1;
    textures = registry;
    const std::string_view all = source.Keep(text);
    size_t begin = 0;
    for (;;) {
        const size_t lf = all.find('\n', begin);
        const bool last = lf == std::string_view::npos;
        size_t end = last ? all.size() : lf;
        // A CR right before the LF belongs to the line end.
        if (!last && end > begin && all[end - 1] == '\r')
            --end;
        std::string_view raw = all.substr(begin, end - begin);
        // Lines are C strings to the language: a NUL byte ends the line.
        const size_t nul = raw.find('\0');
        if (nul != std::string_view::npos)
            raw = raw.substr(0, nul);

        std::string& line = source.BeginLine(lineNumber, raw);
        commandWarningCount = 0;
        bool expanded = ExpandDefines(line);
        if (line.size() > MaxExpandedLine) {
            expanded = false;
            line.assign(raw);
            source.SetKind(LineTooLong);
            ReportLineError("Line too long after define expansion");
        } else {
            Dispatch(line, NoTime);
            source.MadeEvents(loaded.eventCount);
            if (reportWarnings)
                WarnOfLine();
        }
        source.EndLine(expanded);
        ++lineNumber;
        if (last)
            break;
        begin = lf + 1;
    }
    CheckUsedPatterns();
    // Until Start, playback stands where it stood, with every event waiting
    // as read.
    RewindEvents();
    return loadOk;
}

void Script::Dispatch(std::string_view line, unsigned time)
{
    // Time prefixes repeat; the loop stands for the command calling itself
    // with the rest of the line, so the last prefix counts.
    for (;;) {
        if (line.empty())
            return;
        const std::string_view token = NextToken(line, ' ');
        if (const CommandInfo* command = FindCommand(token)) {
            source.RecordToken(TokenCommand, token);
            source.SetKind(LineCommand, command->id);
            RunCommand(*command, line, time);
            return;
        }
        if (!token.empty() && (token[0] == '#' || token[0] == '=')) {
            source.RecordToken(TokenTime, token);
            source.SetKind(LineTimes);
            time = ParseTime(token);
            continue;
        }
        if (!token.empty() && token[0] == '/') {
            source.SetKind(LineComment);
            return;
        }
        source.RecordToken(TokenCommand, token);
        source.SetKind(LineUnknown);
        ReportLineError("Syntax error");
        if (reportWarnings || host->WantsNotes())
            NoteWhyUnknown(token);
        return;
    }
}

void Script::RunCommand(const CommandInfo& command, std::string_view rest, unsigned time)
{
    switch (command.id) {
    case CommandLoadImage:
        return LoadImageCommand(rest);
    case CommandDefine:
        return DefineCommand(rest);
    case CommandDefinePattern:
        return DefinePatternCommand(rest);
    case CommandSet:
        if (static_cast<std::int32_t>(time) < 0) {
            // Still cut, for the line's tokens and warnings.
            const SlotWords words = CutSlotWords(rest);
            source.RecordTokens({{TokenSlot, words.identifier}, {TokenValue, words.value}});
            if (reportWarnings)
                WarnSlotEvent(words, false, *this);
            return ReportLineError("Invalid time");
        }
        return SlotEventCommand(rest, time, EventSet);
    case CommandTrig:
        return SlotEventCommand(rest, time, EventTrig);
    case CommandFade:
        return FadeCommand(rest, time);
    case CommandUsePattern:
        return UsePatternCommand(rest, time);
    case CommandDisablePattern:
        return DisablePatternCommand(rest, time);
    case CommandLoadMusic:
        return LoadMusicCommand(rest);
    case CommandGoto:
    case CommandEnd:
        return FlowCommand(command, rest);
    case CommandNone:
    case CommandCount:
        break;
    }
    assert(false && "RunCommand: every command in the table needs a case here");
}

void Script::FlowCommand(const CommandInfo& command, std::string_view rest)
{
    source.RecordToken(TokenTarget, rest);
    if (reportWarnings)
        WarnFlowTime(*this, command.word, rest, *this);
    (command.id == CommandGoto ? loaded.startPosition : loaded.endTime) = ParseTime(rest);
}

void Script::SetBPM(int beatsPerMinute, int beatsPerBar)
{
    // Above 60000 beats per minute a beat would last 0 ms, and every time
    // derived from it (rows, bars) would divide by zero.
    if (beatsPerMinute <= 0 || beatsPerMinute > 60000) {
        ReportLineError("Invalid BPM");
        return;
    }
    if (beatsPerBar <= 0)
        beatsPerBar = 4;
    loaded.msPerBeat = static_cast<double>(60000 / beatsPerMinute);
    loaded.msPerBar = beatsPerBar * loaded.msPerBeat;
    loaded.rowsPerMs = static_cast<float>(1.0 / loaded.msPerBeat * 4.0);
    if (source.Reading())
        tempoChanges.push_back({lineNumber, {loaded.msPerBeat, loaded.msPerBar}});
}

Tempo Script::TempoAt(int number) const
{
    Tempo tempo;
    for (const TempoChange& change : tempoChanges) {
        if (change.lineNumber >= number)
            break;
        tempo = change.tempo;
    }
    return tempo;
}

unsigned Script::ParseTime(std::string_view text) const
{
    return ParseTimeAt(text, {loaded.msPerBeat, loaded.msPerBar});
}

LinePlace Script::Here() const { return {lineNumber, source.CurrentText().c_str()}; }

void Script::ReportLineError(const char* message) { ReportErrorAt(Here(), message); }

void Script::ReportErrorAt(const LinePlace& place, const char* message)
{
    loadOk = false;
    source.AddDiagnostic(place.number, DiagnosticError, message);
    host->LineError(message, place.number, place.text);
}

const EffectParams* Script::Params(int index) const
{
    assert(index >= 0 && index < MaxScenes && "Params: scene numbers run from 0 to MaxScenes - 1");
    return &playback.blocks[index];
}

bool Script::IsFinished() const { return playback.now >= loaded.endTime; }

const std::string* Script::Define(const std::string& name) const
{
    const auto found = loaded.defines.find(name);
    return found == loaded.defines.end() ? nullptr : &found->second;
}
