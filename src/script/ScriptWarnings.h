// The reader's warnings: what it quietly reads as something else than its
// author may expect (a time or a number read another way, a word it ignores,
// a define that rewrote a name, a command it does not know, with the nearest
// one it does). Each is one sentence, said from the words the reader cut
// from the line (ScriptCommands.h) and handed to a sink.
// Does not: report the reader's errors (the reader does), change what was
// read, or print anything.
#pragma once

#include "script/ScriptCommands.h"

#include <string_view>

class Script;

class WarningSink {
public:
    virtual void Warning(const char* message) = 0;

protected:
    ~WarningSink() = default;
};

// A token shown in a sentence: at most this many characters of it.
constexpr int ShownTokenLength = 40;
inline int Shown(std::string_view token)
{
    return static_cast<int>(token.size() < ShownTokenLength ? token.size() : ShownTokenLength);
}

// printf into a sentence of at most a few hundred characters, then to sink.
void Say(WarningSink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Optional sign and digits, nothing else, within a 32-bit number: what atoi
// reads to its end without changing it.
bool WholeNumber(std::string_view token);
// Optional sign and digits, of any size.
bool IntegerText(std::string_view token);
// What atof reads to its end.
bool DecimalNumber(std::string_view token);

// Of the line as a whole. raw is the line as written; script has read it
// (its defines and tempo as they stand after the line).
void WarnDefineUses(const Script& script, std::string_view raw, WarningSink& sink);
void WarnTimeToken(const Script& script, std::string_view token, WarningSink& sink);
// A command after times times, the last of them lastTime.
void WarnTiming(const Script& script, const CommandInfo& command, int times,
                std::string_view lastTime, WarningSink& sink);
// Why the reader took a line's word for no command at all.
void WarnUnknown(std::string_view token, std::string_view expanded, WarningSink& sink);
// A "#" alone, meant as a comment; a tab after a time, meant as a space.
void SayHashAlone(WarningSink& sink);
void SayTabAfterTime(std::string_view time, WarningSink& sink);

// Of each command, from its words.
void WarnSlotEvent(const SlotWords& words, bool isTrig, WarningSink& sink);
void WarnFade(const Script& script, const FadeWords& words, WarningSink& sink);
void WarnPatternNumber(const PatternWords& words, bool define, WarningSink& sink);
void WarnIgnored(std::string_view command, std::string_view rest, WarningSink& sink);
void WarnLoadMusic(const MusicWords& words, WarningSink& sink);
void WarnFlowTime(const Script& script, std::string_view command, std::string_view rest,
                  WarningSink& sink);
// raw is the line as written: the name before the defines rewrote it.
void WarnDefine(const Script& script, std::string_view raw, const DefineWords& words,
                WarningSink& sink);
