// The script timeline: reads the script file once (defines, assets, tempo,
// events, patterns), then plays it frame by frame into 64 parameter blocks,
// one per scene, and keeps the window caption up to date. What was read is
// never written by playing: where playback stands (each event's progress,
// the blocks, the clocks, the pattern counters) is state of its own, and
// Start resets only that.
// Does not: own textures or music (the registry and the music player do),
// or look at text after loading.
#pragma once

#include "script/EffectParams.h"
#include "script/ScriptCommands.h"
#include "script/ScriptEvent.h"
#include "script/ScriptSource.h"
#include "script/ScriptWarnings.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ScriptHost;
class TextureManager;

class Script : private WarningSink {
public:
    static constexpr int MaxEvents = 1000;
    static constexpr int MaxScenes = 64;
    // What the reader says of a scene number past the blocks.
    static constexpr const char* SceneOutOfRange = "Scene number out of range (0 to 63)";
    static constexpr int MaxPatterns = 20;
    // An expanded line longer than this is refused: defines must not grow
    // a line without bound.
    static constexpr size_t MaxExpandedLine = 65536;

    Script();
    virtual ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    bool Load(const char* path, TextureManager* registry);
    // Loads script text as if read from a file; for tools and tests.
    bool LoadText(std::string_view text, TextureManager* registry);

    void Start();
    void Advance(unsigned dt);
    const EffectParams* Params(int index) const;
    bool IsFinished() const;

    void SetBPM(int beatsPerMinute, int beatsPerBar);
    unsigned ParseTime(std::string_view text) const;
    // A tempo: what a bar and a beat last.
    struct Tempo {
        double msPerBeat = 480.0;
        double msPerBar = 1920.0;
    };
    // A time value read at the given tempo, as ParseTime reads it at the
    // tempo in force.
    static unsigned ParseTimeAt(std::string_view text, Tempo tempo);
    // The line is read where it lies, never copied: it must stay as it is
    // until Dispatch returns.
    void Dispatch(std::string_view line, unsigned time);
    // message lives as long as the script (the reader's messages are fixed
    // texts): the reading's diagnostics keep it.
    void ReportLineError(const char* message);
    // Whether the defines changed the line (a name replaced by something else).
    bool ExpandDefines(std::string& line);

    void SetHost(ScriptHost* newHost);
    // Also warn of what the reader quietly reads as something else (the
    // checker, the authoring mode): each warning goes to the host's
    // LineWarning after its line's errors. Off by default: the warnings
    // cost about as much as the reading.
    void ReportWarnings(bool on) { reportWarnings = on; }
    // After a reading: warns the host of each timed line that comes after
    // the script's End, where the run never gets.
    void WarnOfUnreachedEvents();
    // Back to a script that has read nothing (the host stays): for reading
    // the file again. A new Script starts out this way too.
    void Clear();

    // Read access for tools and tests. Event(i) is the record as read,
    // however far playback has got.
    int EventCount() const { return loaded.eventCount; }
    const ScriptEvent& Event(int index) const { return loaded.events[index]; }
    // The line of the script file that made event index (counted from 1).
    int EventLine(int index) const { return loaded.eventLines[index]; }
    const Pattern& PatternAt(int index) const { return loaded.patterns[index]; }
    double MsPerBeat() const { return loaded.msPerBeat; }
    // The tempo the times of a line were read with (a LoadMusic line
    // changes it for the lines after it).
    Tempo TempoAt(int lineNumber) const;
    double MsPerBar() const { return loaded.msPerBar; }
    float RowsPerMs() const { return loaded.rowsPerMs; }
    unsigned StartPosition() const { return loaded.startPosition; }
    unsigned EndTime() const { return loaded.endTime; }
    const std::string* Define(const std::string& name) const;
    using DefineTable = std::map<std::string, std::string, std::less<>>;
    // Every define, in the order lines are expanded with them.
    const DefineTable& Defines() const { return loaded.defines; }
    // What the reading found, line by line (Line(0) is line 1).
    int LineCount() const { return static_cast<int>(lines.size()); }
    const ScriptLine& Line(int index) const { return lines[static_cast<size_t>(index)]; }
    std::string_view RawText(const ScriptLine& line) const;
    // The whole text as read: each line's raw text is a view of it, and its
    // rawBegin a place in it.
    std::string_view Text() const { return source; }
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
    // Every error and warning of the reading, in the order they were said.
    int DiagnosticCount() const { return static_cast<int>(diagnostics.size()); }
    const ScriptDiagnostic& Diagnostic(int index) const
    {
        return diagnostics[static_cast<size_t>(index)];
    }
    std::string_view DiagnosticText(const ScriptDiagnostic& diagnostic) const
    {
        if (diagnostic.fixedText)
            return diagnostic.fixedText;
        return std::string_view(diagnosticTexts)
            .substr(diagnostic.textBegin, diagnostic.textLength);
    }
    // Expanded lines kept for tools, over the whole script: past this the
    // rest are not kept, as defines can grow each line to MaxExpandedLine.
    static constexpr size_t MaxKeptExpansion = size_t{64} << 20;
    unsigned Now() const { return playback.now; }
    int CurrentPattern() const { return playback.currentPattern; }
    int PendingSyncs() const { return playback.pendingSyncs; }
    bool LastFrameSynced() const { return playback.lastSync; }

private:
    // What Load read. Only reading writes it; playing sees it const. The
    // numbers stand apart from the tables so that Clear can reset them from
    // their defaults here while it resets the tables in place (they are
    // large, and the tools clear a script for every reading).
    struct LoadedNumbers {
        std::int32_t eventCount = 0;
        double msPerBeat = 0.0; // the tempo: SetBPM(125, 4) at Clear, then LoadMusic
        double msPerBar = 0.0;
        float rowsPerMs = 0.0f;
        std::uint32_t startPosition = 0;
        std::uint32_t endTime = 65535;
    };
    struct Loaded : LoadedNumbers {
        DefineTable defines;
        // Records from eventCount on are always as a fresh ScriptEvent.
        ScriptEvent events[MaxEvents];
        // The line of each event; only the first eventCount mean anything.
        std::int32_t eventLines[MaxEvents] = {};
        Pattern patterns[MaxPatterns];
        void Reset(); // back to a fresh Loaded with the built-in defines
    };

    // Where playback stands; split as Loaded is, for Start.
    struct PlaybackClock {
        std::int32_t currentPattern = -1;
        float patternPosition = 0.0f;
        std::int32_t lastRow = -1;
        std::int32_t pendingSyncs = 0;
        std::uint32_t prevTime = 0;
        std::uint32_t now = 0;
        bool lastSync = false;
    };
    struct PlaybackState : PlaybackClock {
        // The kind each event has reached: from its kind as read, a Set,
        // Fade or pattern switch goes to EventDone, a Trig to
        // EventTrigRelease and then to EventDone.
        std::int32_t progress[MaxEvents] = {};
        EffectParams blocks[MaxScenes] = {};
        // Whether a block may hold anything but zeros: only Advance writes
        // them, and a reset after a reset has nothing to clear.
        bool blocksWritten = false;
        void Reset(); // back to a fresh PlaybackState
    };

    // Commands (one file each: defines, events, patterns, assets), each
    // given what follows its word.
    void RunCommand(const CommandInfo& command, std::string_view rest, unsigned time);
    void DefineCommand(std::string_view rest);
    std::string& LookUpPrefix(const char* name);
    void SlotEventCommand(std::string_view rest, unsigned time, int kind);
    void FadeCommand(std::string_view rest, unsigned time);
    bool ParseTypedValue(const SlotWords& words, ScriptEvent& event);
    bool ParseFadeSlot(const FadeWords& words, ScriptEvent& event);
    bool SlotInRange(const ScriptEvent& event, bool isTrig);
    bool RoomForEvent();
    void DefinePatternCommand(std::string_view rest);
    void UsePatternCommand(std::string_view rest, unsigned time);
    void DisablePatternCommand(std::string_view rest, unsigned time);
    void CheckUsedPatterns();
    void LoadImageCommand(std::string_view rest);
    void LoadMusicCommand(std::string_view rest);
    void FlowCommand(const CommandInfo& command, std::string_view rest);

    // Reading, line by line: where each token was, what each line was, and
    // the warnings, said at the line's end after its errors.
    void BeginLine(std::string_view raw);
    void EndLine(bool expanded);
    // token is a view of currentLine.
    void RecordToken(std::string_view token)
    {
        if (!readingLine || token.empty())
            return;
        TokenPlace& place = tokens.emplace_back();
        place.column = static_cast<int>(token.data() - currentLine.data());
        place.length = static_cast<int>(token.size());
        ++lines.back().tokenCount;
    }
    void RecordTokens(std::initializer_list<std::string_view> words)
    {
        for (const std::string_view word : words)
            RecordToken(word);
    }
    void Warning(const char* message) override; // a warning of the command being read
    void SayWarning(const char* message);       // a warning of the line being read, at once
    void WarnOfLine();
    // Under a syntax error: why the reader knew no command there.
    void NoteWhyUnknown(std::string_view token);
    // An error's message is one of the reader's own fixed texts, kept as
    // it is; a warning's is put together, and its text is kept here.
    void AddDiagnostic(int line, DiagnosticKind kind, const char* message);
    void ReportErrorAt(const LinePlace& place, const char* message);

    // Playback: each step reads the script as loaded and writes only the
    // playback state.
    void RewindEvents(); // every event waits again, with its kind as read
    static int ApplyDueEvents(const Loaded& script, PlaybackState& state);
    static void ApplyFade(const ScriptEvent& event, std::int32_t& kind, PlaybackState& state);
    static bool RunPatternClock(const Loaded& script, PlaybackState& state, unsigned dt,
                                int switchTo);
    void WriteTitle(unsigned dt, bool sync) const;

    ScriptHost* host;
    Loaded loaded;
    PlaybackState playback;

    // What the reading found: the text as read (each line's raw text is a
    // view of it), the expanded lines that differ from it, each line's
    // kind and tokens, and every diagnostic. Cleared in place, so a reading
    // after the first allocates little.
    std::string source;
    std::vector<ScriptLine> lines;
    std::string expansions;
    std::vector<TokenPlace> tokens;
    std::vector<ScriptDiagnostic> diagnostics;
    std::string diagnosticTexts; // every diagnostic's text, one after the other

    // Where reading stands.
    bool reportWarnings = false;
    bool byteOrderMark = false; // the text starts with one, which was skipped
    bool readingLine = false;
    std::string_view currentRaw; // the line being read, as written
    // The warnings of the command being read, said after the line's own.
    std::vector<std::string> commandWarnings;
    int commandWarningCount = 0;
    TextureManager* textures = nullptr;
    std::int32_t lineNumber = 0;
    // The expanded line; its room is kept from line to line (and across
    // Clear), as is that of the asset strings below.
    std::string currentLine;
    bool loadOk = false;
    // The C strings an asset line hands to the host.
    std::string assetHandle;
    std::string assetPath;
    std::string lineScratch; // a kept line, as a C string for the host
    // Pattern numbers used by UsePattern lines, with the line that used them,
    // checked against the patterns defined by the end of loading.
    struct PatternUse {
        int pattern;
        int lineNumber;
    };
    std::vector<PatternUse> patternUses;
    // Each tempo set while reading, with the line that set it.
    struct TempoChange {
        int lineNumber;
        Tempo tempo;
    };
    std::vector<TempoChange> tempoChanges;
};
