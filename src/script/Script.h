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
#include <map>
#include <string>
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
    bool LoadText(const std::string& text, TextureManager* registry);

    void Start();
    void Advance(unsigned dt);
    const EffectParams* Params(int index) const;
    bool IsFinished() const;

    void SetBPM(int beatsPerMinute, int beatsPerBar);
    unsigned ParseTime(const std::string& text) const;
    void Dispatch(std::string line, unsigned time);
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
    int LineNumber() const { return lineNumber; }
    const std::string& CurrentLine() const { return currentLine; }
    unsigned Now() const { return playback.now; }
    int CurrentPattern() const { return playback.currentPattern; }
    int PendingSyncs() const { return playback.pendingSyncs; }
    bool LastFrameSynced() const { return playback.lastSync; }

private:
    // What Load read. Only reading writes it; playing sees it const.
    struct Loaded {
        std::map<std::string, std::string> defines;
        ScriptEvent events[MaxEvents];
        std::int32_t eventCount = 0;
        std::int32_t eventLines[MaxEvents] = {};
        double msPerBeat = 0.0; // the tempo: SetBPM(125, 4) at Clear, then LoadMusic
        double msPerBar = 0.0;
        Pattern patterns[MaxPatterns];
        float rowsPerMs = 0.0f;
        std::uint32_t startPosition = 0;
        std::uint32_t endTime = 65535;
    };

    // Where playback stands.
    struct PlaybackState {
        // The kind each event has reached: from its kind as read, a Set,
        // Fade or pattern switch goes to EventDone, a Trig to
        // EventTrigRelease and then to EventDone.
        std::int32_t progress[MaxEvents] = {};
        EffectParams blocks[MaxScenes] = {};
        std::int32_t currentPattern = -1;
        float patternPosition = 0.0f;
        std::int32_t lastRow = -1;
        std::int32_t pendingSyncs = 0;
        std::uint32_t prevTime = 0;
        std::uint32_t now = 0;
        bool lastSync = false;
    };

    // Commands (one file each: defines, events, patterns, assets).
    void DefineCommand(std::string rest);
    std::string& LookUpPrefix(const char* name);
    void SetCommand(std::string rest, unsigned time);
    void TrigCommand(std::string rest, unsigned time);
    void SlotEventCommand(std::string rest, unsigned time, int kind);
    void FadeCommand(std::string rest, unsigned time);
    bool ParseTypedValue(std::string slotPart, const std::string& value, ScriptEvent& event);
    bool ParseFadeSlot(std::string slotPart, ScriptEvent& event);
    bool SlotInRange(const ScriptEvent& event, bool isTrig);
    bool RoomForEvent();
    void DefinePatternCommand(std::string rest);
    void UsePatternCommand(std::string rest, unsigned time);
    void DisablePatternCommand(unsigned time);
    void CheckUsedPatterns();
    void LoadImageCommand(std::string rest);
    void LoadMusicCommand(std::string rest);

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
    std::string currentLine;
    bool loadOk = false;
    // Pattern numbers used by UsePattern lines, with the line that used them,
    // checked against the patterns defined by the end of loading.
    struct PatternUse {
        int pattern;
        int lineNumber;
        std::string line;
    };
    std::vector<PatternUse> patternUses;
};
