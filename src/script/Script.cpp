// Script loading, line dispatch, tempo and time values.
#include "script/Script.h"

#include "script/ScriptHost.h"
#include "script/TextTokens.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace {

// Truncates toward zero and keeps the low 32 bits, so that a negative time
// reads back as a negative signed number.
unsigned TimeFromDouble(double t)
{
    if (std::isnan(t))
        return 0;
    if (t >= 9.2e18)
        t = 9.2e18;
    if (t <= -9.2e18)
        t = -9.2e18;
    return static_cast<unsigned>(static_cast<std::uint64_t>(static_cast<std::int64_t>(t)));
}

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
    for (Pattern& pattern : patterns)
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
    currentLine.clear();
    loadOk = false;
    patternUses.clear();
    SetBPM(125, 4);
}

void Script::SetHost(ScriptHost* newHost) { host = newHost ? newHost : &QuietScriptHost(); }

bool Script::Load(const char* path, TextureManager* registry)
{
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false; // missing, or a folder: nothing to read
    std::ifstream file(path, std::ios::binary);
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

    size_t begin = 0;
    for (;;) {
        const size_t lf = text.find('\n', begin);
        const bool last = lf == std::string_view::npos;
        size_t end = last ? text.size() : lf;
        // A CR right before the LF belongs to the line end.
        if (!last && end > begin && text[end - 1] == '\r')
            --end;
        std::string_view raw = text.substr(begin, end - begin);
        // Lines are C strings to the language: a NUL byte ends the line.
        const size_t nul = raw.find('\0');
        if (nul != std::string_view::npos)
            raw = raw.substr(0, nul);

        currentLine.assign(raw);
        ExpandDefines(currentLine);
        if (currentLine.size() > MaxExpandedLine) {
            currentLine.assign(raw);
            ReportLineError("Line too long after define expansion");
        } else {
            const int before = loaded.eventCount;
            Dispatch(currentLine, NoTime);
            for (int i = before; i < loaded.eventCount; ++i)
                loaded.eventLines[i] = lineNumber;
            host->LineRead(lineNumber, raw, currentLine.c_str());
        }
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
        if (token == "LoadImage")
            return LoadImageCommand(line);
        if (token == "Define")
            return DefineCommand(line);
        if (token == "DefinePattern")
            return DefinePatternCommand(line);
        if (token == "Set")
            return SetCommand(line, time);
        if (token == "Trig")
            return TrigCommand(line, time);
        if (token == "Fade")
            return FadeCommand(line, time);
        if (token == "UsePattern")
            return UsePatternCommand(line, time);
        if (token == "DisablePattern")
            return DisablePatternCommand(time);
        if (token == "LoadMusic")
            return LoadMusicCommand(line);
        if (token == "Goto") {
            loaded.startPosition = ParseTime(line);
            return;
        }
        if (token == "End") {
            loaded.endTime = ParseTime(line);
            return;
        }
        if (!token.empty() && (token[0] == '#' || token[0] == '=')) {
            time = ParseTime(token);
            continue;
        }
        if (!token.empty() && token[0] == '/')
            return; // comment
        ReportLineError("Syntax error");
        return;
    }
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
}

unsigned Script::ParseTime(std::string_view text) const
{
    if (text.empty())
        return 0;
    if (text[0] == '#') {
        std::string_view rest = text.substr(1);
        const std::string_view barPart = NextToken(rest, '.');
        const int bar = TokenToInt(barPart);
        const double beat = rest.empty() ? 0.0 : TokenToDouble(rest);
        return TimeFromDouble(static_cast<double>(bar) * loaded.msPerBar + beat * loaded.msPerBeat);
    }
    if (text[0] == '=')
        return static_cast<unsigned>(TokenToInt(text.substr(1)));
    return 0;
}

void Script::ReportLineError(const char* message)
{
    loadOk = false;
    host->LineError(message, lineNumber, currentLine.c_str());
}

const EffectParams* Script::Params(int index) const
{
    assert(index >= 0 && index < MaxScenes && "Params: scene numbers run from 0 to 63");
    return &playback.blocks[index];
}

bool Script::IsFinished() const { return playback.now >= loaded.endTime; }

const std::string* Script::Define(const std::string& name) const
{
    const auto found = loaded.defines.find(name);
    return found == loaded.defines.end() ? nullptr : &found->second;
}
