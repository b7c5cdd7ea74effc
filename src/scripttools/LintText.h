// The pieces the line checks share: whether a token is all number as the
// reader's conversions would read it, and one sentence put together on the
// stack and handed to the sink.
// Does not: read a token any other way than the reader does, or allocate.
#pragma once

#include "scripttools/LineLint.h"

#include <string_view>

// A token shown in a sentence: at most this many characters of it.
constexpr int ShownTokenLength = 40;
inline int Shown(std::string_view token)
{
    return static_cast<int>(token.size() < ShownTokenLength ? token.size() : ShownTokenLength);
}

// Optional sign and digits, nothing else, within a 32-bit number: what atoi
// reads to its end without changing it.
bool WholeNumber(std::string_view token);
// Optional sign and digits, of any size.
bool IntegerText(std::string_view token);
// What atof reads to its end.
bool DecimalNumber(std::string_view token);
// Whether a time token ("#bar.beat", "=ms") is all number; a warning names
// the parts that are not.
void LintTimeToken(const Script& script, std::string_view token, LintSink& sink);

// printf into a sentence of at most a few hundred characters, then to sink.
void Say(LintSink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The checks of the commands, each given what follows the command word.
void LintSlotEvent(std::string_view rest, bool isTrig, LintSink& sink);
void LintFade(const Script& script, std::string_view rest, LintSink& sink);
void LintPatternNumber(std::string_view rest, bool define, LintSink& sink);
void LintDisablePattern(std::string_view rest, LintSink& sink);
void LintLoadImage(std::string_view rest, LintSink& sink);
void LintLoadMusic(std::string_view rest, LintSink& sink);
void LintFlowTime(const Script& script, const char* command, std::string_view rest, LintSink& sink);
void LintDefine(const Script& script, std::string_view raw, std::string_view rest, LintSink& sink);
