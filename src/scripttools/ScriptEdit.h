// Edits an author makes to the script with the mouse: an event moved to
// another time, a fade made longer or shorter, a slot given a value at a
// beat. Each reads the text as the reader does, then rewrites one token of
// one line in the notation that token was written in (#BAR.BEAT stays bars
// and beats, =MS milliseconds), or adds one line, and leaves every other
// byte of the text as it was: comments, blank lines, defines, spacing, line
// endings, a byte-order mark.
// Does not: read or write files (the editor does), or know the window.
#pragma once

#include "script/Script.h"
#include "scripttools/TimelineModel.h"

#include <string>
#include <string_view>

// What an edit gave: the whole new text, or why it could not be made.
struct ScriptEdit {
    bool done = false;
    std::string text; // the text after the edit (as it was when nothing changed)
    int line = 0;     // the line rewritten or added, from 1
    std::string was;  // the token as it was (empty for a line added)
    std::string is;   // the token written, or the line added
    std::string why;  // when not done, for the author
    std::string note; // when done, what the author may not expect of it
};

// ms as a time token written like notation: "=MS" when notation starts with
// "=" (or is no time at all), "#BAR" or "#BAR.BEAT" in bars and beats of
// tempo when it starts with "#", with as few decimals as read back to ms.
std::string WriteTime(std::string_view notation, unsigned ms, Tempo tempo);

// The event of line (a Set, Fade, Trig, UsePattern or DisablePattern) moved
// to ms: its time token, the last of its time prefixes, rewritten.
ScriptEdit MoveEventLine(std::string_view text, int line, unsigned ms);

// The Fade of line made lengthMs long: its duration token rewritten.
ScriptEdit SetFadeLength(std::string_view text, int line, unsigned lengthMs);

// A scene's slot given value at ms: the value of the Set line of that slot
// at that time rewritten (the last, which wins), or a Set line added after
// the last event line at or before ms (of the scene when it has one).
ScriptEdit SetSlotValue(std::string_view text, int scene, TimelineSlot slot, unsigned ms,
                        double value);

// A value as a Set line writes it: the shortest decimal that reads back the
// same for a dbl, a whole number for a lng, true or false for a bool.
std::string WriteSlotValue(ValueType type, double value);
