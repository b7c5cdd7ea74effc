// The script timeline: reads the script file once (defines, assets, tempo,
// events, patterns), then plays it frame by frame into 64 parameter blocks,
// one per scene, and keeps the window caption up to date. What was read is
// never written by playing: where playback stands (each event's progress,
// the blocks, the clocks, the pattern counters) is state of its own, and
// Start resets only that.
// Does not: own textures or music, keep where anything stood in the text
// (its ScriptSource does), or look at text after loading.
#pragma once

#include "script/EffectParams.h"
#include "script/ScriptCommands.h"
#include "script/ScriptEvent.h"
#include "script/ScriptSource.h"
#include "script/ScriptTime.h"
#include "script/ScriptWarnings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ScriptHost;
class TextureManager;

class Script : private WarningSink {
public:
    static constexpr int MaxEvents = 1000;
    static constexpr int MaxScenes = 64;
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
    // After a reading: warns of each timed line past the End, never reached.
    void WarnOfUnreachedEvents();
    // Back to a script that has read nothing, as a new one (the host stays).
    void Clear();

    // Read access for tools and tests. Event(i) is the record as read,
    // however far playback has got.
    int EventCount() const { return loaded.eventCount; }
    const ScriptEvent& Event(int index) const { return loaded.events[index]; }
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
    // The text as read: its lines, each token's place and role, the line of
    // each event, and what the reading said.
    const ScriptSource& Source() const { return source; }
    unsigned Now() const { return playback.now; }
    int CurrentPattern() const { return playback.currentPattern; }
    int PendingSyncs() const { return playback.pendingSyncs; }
    bool LastFrameSynced() const { return playback.lastSync; }

private:
    // What Load read; only reading writes it. The numbers stand apart so that
    // Clear resets them from their defaults, and the large tables in place.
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

    // Commands, each given what follows its word; each records its tokens.
    void RunCommand(const CommandInfo& command, std::string_view rest, unsigned time);
    void DefineCommand(std::string_view rest);
    void SlotEventCommand(std::string_view rest, unsigned time, int kind);
    void FadeCommand(std::string_view rest, unsigned time);
    bool RoomForEvent();
    void DefinePatternCommand(std::string_view rest);
    void UsePatternCommand(std::string_view rest, unsigned time);
    void DisablePatternCommand(std::string_view rest, unsigned time);
    int PatternNumber(const PatternWords& words, bool define); // -1 (said) when out of range
    void SwitchPattern(int number, unsigned time);             // -1: no pattern
    void CheckUsedPatterns(); // after the last line: every pattern used has rows
    void LoadImageCommand(std::string_view rest);
    void LoadMusicCommand(std::string_view rest);
    void FlowCommand(const CommandInfo& command, std::string_view rest);

    // The warnings, said at the line's end after its errors.
    void Warning(const char* message) override; // a warning of the command being read
    void SayWarning(const char* message);       // a warning of the line being read, at once
    void WarnOfLine();
    // Under a syntax error: why the reader knew no command there.
    void NoteWhyUnknown(std::string_view token);
    void ReportErrorAt(const LinePlace& place, const char* message);
    LinePlace Here() const; // the line being read, as a host is told it

    // Playback: each step reads what was loaded and writes only the playback.
    void RewindEvents(); // every event waits again, with its kind as read
    static int ApplyDueEvents(const Loaded& script, PlaybackState& state);
    static void ApplyFade(const ScriptEvent& event, std::int32_t& kind, PlaybackState& state);
    static bool RunPatternClock(const Loaded& script, PlaybackState& state, unsigned dt,
                                int switchTo);
    void WriteTitle(unsigned dt, bool sync) const;

    ScriptHost* host;
    Loaded loaded;
    PlaybackState playback;
    ScriptSource source;

    // Where reading stands.
    bool reportWarnings = false;
    // The warnings of the command being read, said after the line's own.
    std::vector<std::string> commandWarnings;
    int commandWarningCount = 0;
    TextureManager* textures = nullptr;
    std::int32_t lineNumber = 0;
    bool loadOk = false;
    // The C strings an asset line hands to the host; their room is kept.
    std::string assetHandle;
    std::string assetPath;
    std::string lineScratch; // a kept line, as a C string for the host
    // Each tempo set while reading, with the line that set it.
    struct TempoChange {
        int lineNumber;
        Tempo tempo;
    };
    std::vector<TempoChange> tempoChanges;
};
