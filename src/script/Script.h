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
#include "script/ScriptEvent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ScriptHost;
class TextureManager;

class Script {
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
    void ReportLineError(const char* message);
    void ExpandDefines(std::string& line);

    void SetHost(ScriptHost* newHost);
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
    double MsPerBar() const { return loaded.msPerBar; }
    float RowsPerMs() const { return loaded.rowsPerMs; }
    unsigned StartPosition() const { return loaded.startPosition; }
    unsigned EndTime() const { return loaded.endTime; }
    const std::string* Define(const std::string& name) const;
    using DefineTable = std::map<std::string, std::string, std::less<>>;
    // Every define, in the order lines are expanded with them.
    const DefineTable& Defines() const { return loaded.defines; }
    int LineNumber() const { return lineNumber; }
    const std::string& CurrentLine() const { return currentLine; }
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
        std::int32_t eventLines[MaxEvents] = {};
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
        void Reset(); // back to a fresh PlaybackState
    };

    // Commands (one file each: defines, events, patterns, assets).
    void DefineCommand(std::string_view rest);
    std::string& LookUpPrefix(const char* name);
    void SetCommand(std::string_view rest, unsigned time);
    void TrigCommand(std::string_view rest, unsigned time);
    void SlotEventCommand(std::string_view rest, unsigned time, int kind);
    void FadeCommand(std::string_view rest, unsigned time);
    bool ParseTypedValue(std::string_view slotPart, std::string_view value, ScriptEvent& event);
    bool ParseFadeSlot(std::string_view slotPart, ScriptEvent& event);
    bool SlotInRange(const ScriptEvent& event, bool isTrig);
    bool RoomForEvent();
    void DefinePatternCommand(std::string_view rest);
    void UsePatternCommand(std::string_view rest, unsigned time);
    void DisablePatternCommand(unsigned time);
    void CheckUsedPatterns();
    void LoadImageCommand(std::string_view rest);
    void LoadMusicCommand(std::string_view rest);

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

    // Where reading stands.
    TextureManager* textures = nullptr;
    std::int32_t lineNumber = 0;
    // The expanded line; its room is kept from line to line (and across
    // Clear), as is that of the asset strings below.
    std::string currentLine;
    bool loadOk = false;
    // The C strings an asset line hands to the host.
    std::string assetHandle;
    std::string assetPath;
    // Pattern numbers used by UsePattern lines, with the line that used them,
    // checked against the patterns defined by the end of loading.
    struct PatternUse {
        int pattern;
        int lineNumber;
        std::string line;
    };
    std::vector<PatternUse> patternUses;
};
