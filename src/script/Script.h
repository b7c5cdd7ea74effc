// The script timeline: reads the script file once (defines, assets, tempo,
// events, patterns), then plays it frame by frame into 64 parameter blocks,
// one per scene, and keeps the window caption up to date.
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
    // the file again.
    void Clear();

    // Read access for tools and tests.
    int EventCount() const { return eventCount; }
    const ScriptEvent& Event(int index) const { return events[index]; }
    const Pattern& PatternAt(int index) const { return patterns[index]; }
    double MsPerBeat() const { return msPerBeat; }
    double MsPerBar() const { return msPerBar; }
    float RowsPerMs() const { return rowsPerMs; }
    unsigned Now() const { return now; }
    unsigned StartPosition() const { return startPosition; }
    unsigned EndTime() const { return endTime; }
    int LineNumber() const { return lineNumber; }
    const std::string& CurrentLine() const { return currentLine; }
    int CurrentPattern() const { return currentPattern; }
    int PendingSyncs() const { return pendingSyncs; }
    bool LastFrameSynced() const { return lastSync; }
    const std::string* Define(const std::string& name) const;

private:
    // Commands (one file each: defines, events, patterns, assets).
    void DefineCommand(std::string rest);
    static void ReplaceAll(std::string& line, const std::string& name, const std::string& value);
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

    // Playback.
    void ApplyFade(ScriptEvent& event);
    bool RunPatternClock(unsigned dt, int switchTo);
    void WriteTitle(unsigned dt, bool sync);

    TextureManager* textures = nullptr;
    std::map<std::string, std::string> defines;
    ScriptEvent events[MaxEvents];
    // Each event's kind as loaded: playing marks events done, and a new
    // Start plays them all again.
    std::int32_t loadedKinds[MaxEvents] = {};
    std::int32_t eventCount = 0;
    double msPerBeat = 480.0;
    double msPerBar = 1920.0;
    std::int32_t lineNumber = 0;
    std::string currentLine;
    EffectParams blocks[MaxScenes] = {};
    bool loadOk = false;
    Pattern patterns[MaxPatterns];
    std::int32_t currentPattern = -1;
    float patternPosition = 0.0f;
    float rowsPerMs = 1.0f / 120.0f;
    std::int32_t lastRow = -1;
    std::int32_t pendingSyncs = 0;
    std::uint32_t prevTime = 0;
    std::uint32_t now = 0;
    std::uint32_t startPosition = 0;
    std::uint32_t endTime = 65535;

    ScriptHost* host;
    bool lastSync = false;
    // Pattern numbers used by UsePattern lines, with the line that used them,
    // checked against the patterns defined by the end of loading.
    struct PatternUse {
        int pattern;
        int lineNumber;
        std::string line;
    };
    std::vector<PatternUse> patternUses;
};
