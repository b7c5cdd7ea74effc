// DefinePattern, UsePattern, DisablePattern and the pattern clock that turns
// hit rows into sync pulses, one per frame at most.
#include "script/Script.h"

#include "script/TextTokens.h"

#include <climits>

// While the script loads, the pattern commands fill the pattern table or append timed switch
// events that carry only a pattern's number. In playback, ApplyDueEvents resets patternPosition
// and picks the switch before RunPatternClock counts the rows passed, queues their hits in
// pendingSyncs and lets out one pulse.
int Script::PatternNumber(const PatternWords& words, bool define)
{
    if (reportWarnings)
        WarnPatternNumber(words, define, *this);
    const int number = TokenToInt(words.number);
    if (number >= 0 && number < MaxPatterns)
        return number;
    ReportLineError("Pattern id out of range");
    // SwitchPattern takes -1 as "no pattern", so callers must stop on a negative result, or a bad
    // number would act as a disable.
    return -1;
}

void Script::SwitchPattern(int number, unsigned time)
{
    if (!RoomForEvent())
        return;
    ScriptEvent& event = loaded.events[loaded.eventCount++];
    event = ScriptEvent{};
    event.kind = EventPattern;
    event.lngValue = number;
    event.start = event.end = time;
}

void Script::DefinePatternCommand(std::string_view rest)
{
    const PatternWords words = CutPatternWords(rest);
    source.RecordTokens({{TokenPattern, words.number}, {TokenCells, words.rest}});
    const int number = PatternNumber(words, true);
    if (number < 0)
        return;
    Pattern& pattern = loaded.patterns[number];
    // A second definition replaces the whole pattern, and since events hold only the number,
    // UsePattern lines above it play the new rows too.
    pattern = Pattern{};
    // The cell text, already trimmed; spaces inside it are hits.
    const std::string_view cells = words.rest;
    // Cells past MaxRows are dropped; empty text gives length 0, which CheckUsedPatterns reports
    // if the pattern is used.
    pattern.length =
        static_cast<int>(cells.size() < Pattern::MaxRows ? cells.size() : Pattern::MaxRows);
    for (int i = 0; i < pattern.length; ++i)
        pattern.cells[i] = cells[i] == '.' ? 0 : 1;
}

void Script::UsePatternCommand(std::string_view rest, unsigned time)
{
    const PatternWords words = CutPatternWords(rest);
    source.RecordToken(TokenPattern, words.number);
    const int number = PatternNumber(words, false);
    if (number >= 0)
        SwitchPattern(number, time);
}

void Script::DisablePatternCommand(std::string_view rest, unsigned time)
{
    if (reportWarnings)
        WarnIgnored(Commands[CommandDisablePattern].word, rest, *this);
    SwitchPattern(-1, time);
}

// A pattern without rows cannot be played (its rows are counted modulo its
// length), so each use of one is reported on its UsePattern line, known only
// once every line is read.
void Script::CheckUsedPatterns()
{
    for (int i = 0; i < loaded.eventCount; ++i) {
        const ScriptEvent& use = loaded.events[i];
        if (use.kind != EventPattern || use.lngValue < 0 ||
            loaded.patterns[use.lngValue].length > 0)
            continue;
        const int number = source.EventLine(i);
        lineScratch.assign(source.ExpandedText(source.Line(number - 1)));
        ReportErrorAt({number, lineScratch.c_str()},
                      "Pattern used but not defined (it has no rows)");
    }
}

bool Script::RunPatternClock(const Loaded& script, PlaybackState& state, unsigned dt, int switchTo)
{
    state.patternPosition = static_cast<float>(static_cast<double>(state.patternPosition) +
                                               static_cast<double>(dt) * script.rowsPerMs);
    bool sync = false;
    if (state.currentPattern >= 0) {
        const Pattern& pattern = script.patterns[state.currentPattern];
        // Stopping at INT_MAX - 1 keeps the cast in range and lets ++r step past row without
        // overflow.
        const int row = state.patternPosition >= static_cast<float>(INT_MAX - 1)
                            ? INT_MAX - 1
                            : static_cast<int>(state.patternPosition);
        if (pattern.length > 0 && row > state.lastRow) {
            // Count the hits of rows lastRow+1 .. row: whole cycles at once,
            // the remainder row by row.
            long long count = 0;
            long long rows = static_cast<long long>(row) - state.lastRow;
            int r = state.lastRow + 1;
            // With cells 1,0,0,1, lastRow 2 and row 12, 10 rows make 2 cycles of 2 hits; r moves
            // from 3 to 11, and rows 11 and 12 add 2 more, 6 in all.
            const long long cycles = rows / pattern.length;
            if (cycles > 0) {
                int hitsPerCycle = 0;
                for (int i = 0; i < pattern.length; ++i)
                    hitsPerCycle += pattern.cells[i];
                count += cycles * hitsPerCycle;
                r += static_cast<int>(cycles * pattern.length);
            }
            for (; r <= row; ++r)
                count += pattern.cells[r % pattern.length];
            const long long total = state.pendingSyncs + count;
            state.pendingSyncs = total > INT_MAX ? INT_MAX : static_cast<int>(total);
        }
        // Also moves back after a switch has reset the position; otherwise the next pattern would
        // stay silent until it passed the old row.
        state.lastRow = row;
    }
    // Set only after counting, so this frame's rows belong to the pattern that was playing.
    state.currentPattern = switchTo;
    // Hits beyond one wait for later frames, even once the pattern is switched or disabled.
    if (state.pendingSyncs > 0) {
        sync = true;
        --state.pendingSyncs;
    }
    const std::uint8_t value = sync ? 1 : 0;
    if (state.blocks[0].flag[ParamsSyncFlag] != value)
        for (EffectParams& block : state.blocks)
            block.flag[ParamsSyncFlag] = value;
    return sync;
}
