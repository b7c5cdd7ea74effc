// The script's command words, each written here once, and the words of each
// command as the reader cuts them from the rest of its line. The reader runs
// a command from these records, and its warnings read the same records, so a
// line is cut one way only.
// Does not: run a command, check a value or report anything.
#pragma once

#include "script/ScriptEvent.h"

#include <array>
#include <cstddef>
#include <string_view>

enum CommandWord {
    CommandNone = -1,
    CommandLoadImage = 0,
    CommandDefine,
    CommandDefinePattern,
    CommandSet,
    CommandTrig,
    CommandFade,
    CommandUsePattern,
    CommandDisablePattern,
    CommandLoadMusic,
    CommandGoto,
    CommandEnd,
    CommandCount,
};

struct CommandInfo {
    CommandWord id;
    std::string_view word;
    // A command on the timeline takes the line's time; the others run when
    // the line is read, whatever time it carries.
    bool onTimeline;
};

// In the order the reader compares them with a line's first word.
inline constexpr CommandInfo Commands[CommandCount] = {
    {CommandLoadImage, "LoadImage", false},
    {CommandDefine, "Define", false},
    {CommandDefinePattern, "DefinePattern", false},
    {CommandSet, "Set", true},
    {CommandTrig, "Trig", true},
    {CommandFade, "Fade", true},
    {CommandUsePattern, "UsePattern", true},
    {CommandDisablePattern, "DisablePattern", true},
    {CommandLoadMusic, "LoadMusic", false},
    {CommandGoto, "Goto", false},
    {CommandEnd, "End", false},
};

namespace CommandTable {

constexpr bool EachAtItsNumber()
{
    for (size_t i = 0; i < CommandCount; ++i)
        if (Commands[i].id != static_cast<int>(i))
            return false;
    return true;
}
static_assert(EachAtItsNumber(), "Commands lists each command at the place of its CommandWord");
// Each word is a whole literal, so that it serves as a C string too.
constexpr bool EachWordEndsTheLiteral()
{
    for (const CommandInfo& command : Commands)
        if (command.word.data()[command.word.size()] != '\0')
            return false;
    return true;
}
static_assert(EachWordEndsTheLiteral(), "Commands writes each word as a string literal");

// The commands of each word length, at most three of a length: a word is
// compared with those alone (every line's first word is looked up).
constexpr size_t LongestWord = 16;
constexpr size_t MostOfALength = 3;
using ByLength = std::array<std::array<int, MostOfALength>, LongestWord + 1>;

constexpr ByLength MakeByLength()
{
    ByLength table{};
    for (auto& row : table)
        for (int& index : row)
            index = -1;
    for (const CommandInfo& command : Commands) {
        auto& row = table[command.word.size()];
        size_t free = 0;
        while (row[free] >= 0)
            ++free;
        row[free] = command.id;
    }
    return table;
}
inline constexpr ByLength byLength = MakeByLength();

} // namespace CommandTable

// The command a word names exactly (case counts), or null.
inline const CommandInfo* FindCommand(std::string_view word)
{
    if (word.empty() || word.size() > CommandTable::LongestWord)
        return nullptr;
    for (const int index : CommandTable::byLength[word.size()]) {
        if (index < 0)
            return nullptr;
        // The first letter sends most words away before a whole comparison.
        const std::string_view candidate = Commands[index].word;
        if (candidate[0] == word[0] && candidate == word)
            return &Commands[index];
    }
    return nullptr;
}

// A command's word as labels and messages name it, a C string.
constexpr const char* CommandName(CommandWord id) { return Commands[id].word.data(); }
// The command whose line reads as a slot event of this kind (EventSet,
// EventFade, EventTrig); CommandNone for the other kinds.
constexpr CommandWord SlotCommand(int kind)
{
    return kind == EventSet    ? CommandSet
           : kind == EventFade ? CommandFade
           : kind == EventTrig ? CommandTrig
                               : CommandNone;
}

// Each record holds views into the line: it is good while the line is.
// rest is always what follows the command's last word.

// Set and Trig: scene.N.TYPE.INDEX VALUE
struct SlotWords {
    std::string_view identifier; // the whole scene.N.TYPE.INDEX
    std::string_view head;       // "scene"
    std::string_view scene;      // N
    std::string_view slot;       // TYPE.INDEX
    std::string_view type;
    std::string_view index;
    std::string_view value;
    std::string_view rest;
};
SlotWords CutSlotWords(std::string_view rest);

// Fade: scene.N.dbl.INDEX from A to B time D, the attribute words read by
// position only.
struct FadeWords {
    std::string_view identifier;
    std::string_view head;
    std::string_view scene;
    std::string_view slot; // TYPE.INDEX
    std::string_view type;
    std::string_view index;
    std::string_view words[6]; // from A to B time D
    std::string_view rest;
    std::string_view From() const { return words[1]; }
    std::string_view To() const { return words[3]; }
    std::string_view Duration() const { return words[5]; }
};
FadeWords CutFadeWords(std::string_view rest);

// Define NAME=VALUE
struct DefineWords {
    std::string_view name;
    std::string_view value;
    std::string_view rest;
};
DefineWords CutDefineWords(std::string_view rest);

// DefinePattern N CELLS, UsePattern N: rest holds the cells of a
// DefinePattern line.
struct PatternWords {
    std::string_view number;
    std::string_view rest;
};
PatternWords CutPatternWords(std::string_view rest);

// LoadImage HANDLE FILE
struct ImageWords {
    std::string_view handle;
    std::string_view file;
    std::string_view rest;
};
ImageWords CutImageWords(std::string_view rest);

// LoadMusic FILE BPM BEATSPERBAR
struct MusicWords {
    std::string_view file;
    std::string_view bpm;
    std::string_view beatsPerBar;
    std::string_view rest;
};
MusicWords CutMusicWords(std::string_view rest);
