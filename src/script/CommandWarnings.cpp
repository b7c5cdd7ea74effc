// The warnings of each command's words: what the reader reads from them when
// they are not what the command expects.
#include "script/EffectParams.h"
#include "script/SceneDescription.h"
#include "script/Script.h"
#include "script/ScriptWarnings.h"
#include "script/TextTokens.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Quiet for a proper whole number. The text is printed with a length because a string_view has no
// ending zero.
void WarnSceneNumber(std::string_view scene, WarningSink& sink)
{
    if (!WholeNumber(scene))
        Say(sink, "scene number %.*s is read as %d", Shown(scene), scene.data(), TokenToInt(scene));
}

// A value the scene reads in the slot but does nothing with, said with what
// the scene does read there (from its description).
void WarnMeaning(int scene, ValueType type, int index, double value, WarningSink& sink)
{
    // A scene without a name has no description to check against, so its values pass in silence.
    const SceneDescription& description = DescribeScene(scene);
    if (!description.name)
        return;
    for (const SceneSlot& slot : description.slots) {
        // A slot is found by type and index together, since dbl 2 and lng 2 are different slots.
        // One the description doesn't list gives no warning.
        if (slot.type != type || slot.index != index)
            continue;
        const char* const typeName = SlotTypeName(type);
        // As the slot holds it: an lng value whole, as it was read.
        char shown[32];
        if (type == ValueLng)
            std::snprintf(shown, sizeof shown, "%d", static_cast<int>(value));
        else
            std::snprintf(shown, sizeof shown, "%g", value);
        // Joins the choices for the message: values 0 and 1 meaning off and on become "0 (off), 1
        // (on)".
        std::string known;
        for (const SlotChoice& choice : slot.choices) {
            if (!known.empty())
                known += ", ";
            known += std::to_string(choice.value) + " (" + choice.meaning + ")";
        }
        switch (slot.range) {
        case SlotEveryValue:
            return;
        case SlotSpan:
            // Both ends belong to the range: with 0 to 1, the value 1 passes and 1.5 is reported.
            if (value < slot.low || value > slot.high)
                Say(sink, "scene %d (%s) reads %s.%d (%s) from %g to %g: %s is outside it", scene,
                    description.name, typeName, index, slot.name, slot.low, slot.high, shown);
            return;
        case SlotChoices:
            for (const SlotChoice& choice : slot.choices)
                if (value == choice.value)
                    return;
            Say(sink, "scene %d (%s) knows %s in %s.%d (%s): %s is none of them", scene,
                description.name, known.c_str(), typeName, index, slot.name, shown);
            return;
        case SlotBits: {
            // The choices are or-ed into one mask of the bits the scene knows. Choices 1, 2 and 4
            // give 7: the value 5 passes, while 8 leaves a bit outside the mask and is reported. A
            // negative value is reported whatever its bits.
            std::int64_t every = 0;
            for (const SlotChoice& choice : slot.choices)
                every |= choice.value;
            // Bits are an lng slot's: its value fits.
            const auto bits = type == ValueLng ? static_cast<std::int64_t>(value) : 0;
            if (bits < 0 || (bits & ~every) != 0)
                Say(sink, "scene %d (%s) reads %s.%d (%s) as a sum of %s: %s holds other bits",
                    scene, description.name, typeName, index, slot.name, known.c_str(), shown);
            return;
        }
        }
    }
}

// The value of a Set, by the slot's type.
void WarnSetValue(ValueType type, int slot, std::string_view value, WarningSink& sink)
{
    // An empty value has its own message and ends here, so the number tests below don't call it
    // "not a number" as well.
    if (value.empty()) {
        Say(sink, "%s with no value: %s.%d is set to %s", CommandName(CommandSet),
            SlotTypeName(type), slot, type == ValueBool ? "false" : "0");
        return;
    }
    if (type == ValueBool) {
        if (value != "true" && value != "false")
            Say(sink, "%s value %.*s is read as false (only true, in lower case, is true)",
                SlotTypeName(ValueBool), Shown(value), value.data());
        return;
    }
    if (type == ValueLng) {
        // Narrowed to 32 bits as the slot holds it, so the messages show the stored number and not
        // the wider one that was parsed.
        const auto read = static_cast<std::int32_t>(TokenToLong(value));
        if (WholeNumber(value))
            return;
        // The tests run from the narrowest reading to the widest. 3000000000 is integer text but
        // above INT32_MAX, so it is told that it does not fit; 2.5 falls through to the decimal
        // message; a word like abc reaches the last one. Asking for a decimal first could hide the
        // overflow.
        if (IntegerText(value))
            Say(sink, "%.*s does not fit an %s slot (%d to %d): read as %d", Shown(value),
                value.data(), SlotTypeName(ValueLng), INT32_MIN, INT32_MAX, static_cast<int>(read));
        else if (DecimalNumber(value))
            Say(sink, "%.*s into an %s slot, which holds whole numbers: read as %d", Shown(value),
                value.data(), SlotTypeName(ValueLng), static_cast<int>(read));
        else
            Say(sink, "value %.*s is not a number: read as %d", Shown(value), value.data(),
                static_cast<int>(read));
        return;
    }
    if (!DecimalNumber(value))
        Say(sink, "value %.*s is not a number: read as %g", Shown(value), value.data(),
            TokenToDouble(value));
}

} // namespace

// Words after a command's last are ignored: a comment there is the usual
// way to say what a line does.
void WarnIgnored(std::string_view command, std::string_view rest, WarningSink& sink)
{
    // One leading slash is enough to count as a comment. The empty test must come first, as
    // rest[0] needs a character.
    if (!rest.empty() && rest[0] != '/')
        Say(sink, "%.*s ignores the words after its last one: %.*s",
            static_cast<int>(command.size()), command.data(), Shown(rest), rest.data());
}

// Serves both Set and Trig. Lines the reader refuses return early, so the user sees the reader's
// error without warnings about a command that never takes effect. The scene number is checked
// before the slot's type, so it can be reported even on a line refused for its type.
void WarnSlotEvent(const SlotWords& words, bool isTrig, WarningSink& sink)
{
    if (words.head != "scene" || words.slot.empty() || words.scene.empty())
        return; // refused by the reader
    WarnSceneNumber(words.scene, sink);
    const std::string_view index = words.index;
    ValueType type = ValueDbl;
    if (index.empty() || !SlotTypeOf(words.type, type))
        return; // refused
    const int slot = TokenToInt(index);
    if (!WholeNumber(index))
        Say(sink, "slot index %.*s is read as %d", Shown(index), index.data(), slot);
    const char* const flag = SlotTypeName(ValueBool);
    // A Trig counts whatever type it names, because it pulses the flag of that index; a Set counts
    // only when it writes a flag.
    if (TokenToInt(words.scene) == 0 && slot == ParamsSyncFlag && (isTrig || type == ValueBool))
        Say(sink,
            "%s.%d of scene 0 is the sync flag: the pattern clock sets it back in the same "
            "frame",
            flag, ParamsSyncFlag);
    const std::string_view value = words.value;
    if (isTrig) {
        // A Trig on lng slot 3 pulses flag 3: the index is kept and the type dropped.
        if (type != ValueBool)
            Say(sink, "%s always pulses a flag: %s.%d pulses %s.%d", CommandName(CommandTrig),
                SlotTypeName(type), slot, flag, slot);
        if (!value.empty() && value[0] != '/')
            Say(sink, "%s takes no value: %.*s is ignored", CommandName(CommandTrig), Shown(value),
                value.data());
        return;
    }
    WarnSetValue(type, slot, value, sink);
    // The value is converted as in WarnSetValue, so both warnings speak of the same number. Flags
    // are left out, having no meaning check, and so is an empty value, which was already reported
    // as 0.
    if (type == ValueLng && !value.empty())
        WarnMeaning(TokenToInt(words.scene), ValueLng, slot,
                    static_cast<std::int32_t>(TokenToLong(value)), sink);
    else if (type == ValueDbl && !value.empty())
        WarnMeaning(TokenToInt(words.scene), ValueDbl, slot, TokenToDouble(value), sink);
    WarnIgnored(Commands[CommandSet].word, words.rest, sink);
}

// Checks the words in the order they stand on the line. A missing word or a type other than dbl
// ends it early, since the reader refuses such a line; other oddities are reported and the checks
// go on, so one fade can give several warnings.
void WarnFade(const Script& script, const FadeWords& words, WarningSink& sink)
{
    if (words.head.empty() || words.scene.empty() || words.slot.empty() || words.From().empty() ||
        words.To().empty() || words.Duration().empty())
        return; // refused
    if (words.head != "scene")
        Say(sink, "%s does not read the word before the scene number: %.*s.%.*s is scene %d",
            CommandName(CommandFade), Shown(words.head), words.head.data(), Shown(words.scene),
            words.scene.data(), TokenToInt(words.scene));
    WarnSceneNumber(words.scene, sink);
    const char* const dbl = SlotTypeName(ValueDbl);
    if (words.type != dbl)
        return; // refused
    const std::string_view index = words.index;
    const int slot = TokenToInt(index);
    // Index ParamsDblSlots is already one too many. Text that is no whole number is caught by its
    // own test, as the number read from it may still lie in range.
    if (index.empty() || !WholeNumber(index) || slot < 0 || slot >= ParamsDblSlots)
        Say(sink, "a fade's slot index runs from 0 to %d: %.*s is read as 0, so it fades %s.0",
            ParamsDblSlots - 1, Shown(index), index.data(), dbl);
    // Words 0, 2 and 4 are the labels, and they don't steer the reading: "to 1 from 0 time =500"
    // still fades from 1 to 0.
    if (words.words[0] != "from" || words.words[2] != "to" || words.words[4] != "time")
        Say(sink,
            "%s reads its words by position (from A to B time D), not by name: this fades "
            "from %.*s to %.*s over %.*s",
            CommandName(CommandFade), Shown(words.From()), words.From().data(), Shown(words.To()),
            words.To().data(), Shown(words.Duration()), words.Duration().data());
    // Both ends are checked separately, so a fade from a known value to an unknown one warns about
    // the end value alone.
    for (const std::string_view value : {words.From(), words.To()}) {
        if (!DecimalNumber(value))
            Say(sink, "value %.*s is not a number: read as %g", Shown(value), value.data(),
                TokenToDouble(value));
        if (slot >= 0 && slot < ParamsDblSlots)
            WarnMeaning(TokenToInt(words.scene), ValueDbl, slot, TokenToDouble(value), sink);
    }
    const std::string_view duration = words.Duration();
    // The first character exists, as an empty duration returned at the top.
    if (duration[0] != '#' && duration[0] != '=') {
        Say(sink,
            "fade time %.*s is not a time (write =%.*s or #bar.beat): read as 0, so the fade "
            "sets its end value at once",
            Shown(duration), duration.data(), Shown(duration), duration.data());
    } else {
        WarnTimeToken(script, duration, sink);
        // Catches a well-formed time that comes to nothing, such as =0. It has the same effect as
        // the unreadable time above, which gets its own message instead.
        if (script.ParseTime(duration) == 0)
            Say(sink, "a fade over 0 ms sets its end value at once");
    }
    WarnIgnored(Commands[CommandFade].word, words.rest, sink);
}

// One check for both pattern commands, told apart by define. What follows the number differs:
// after a use it is surplus words, in a definition it is the rows, one character each.
void WarnPatternNumber(const PatternWords& words, bool define, WarningSink& sink)
{
    const std::string_view number = words.number;
    const int read = TokenToInt(number);
    if (number.empty())
        Say(sink, "%s with no number: read as pattern 0",
            CommandName(define ? CommandDefinePattern : CommandUsePattern));
    else if (!WholeNumber(number))
        Say(sink, "pattern number %.*s is read as %d", Shown(number), number.data(), read);
    if (!define)
        WarnIgnored(Commands[CommandUsePattern].word, words.rest, sink);
    else if (words.rest.size() > Pattern::MaxRows)
        Say(sink, "a pattern holds %d rows: the last %lu characters are ignored", Pattern::MaxRows,
            static_cast<unsigned long>(words.rest.size() - Pattern::MaxRows));
}

void WarnLoadMusic(const MusicWords& words, WarningSink& sink)
{
    const std::string_view bpm = words.bpm;
    const std::string_view beatsPerBar = words.beatsPerBar;
    if (words.file.empty() || bpm.empty())
        return; // refused
    const int beatsPerMinute = TokenToInt(bpm);
    if (!WholeNumber(bpm))
        Say(sink, "beats per minute %.*s is read as %d", Shown(bpm), bpm.data(), beatsPerMinute);
    // A beat is kept in whole milliseconds, so a tempo that does not divide 60000 drifts. At 140
    // the exact beat is 428.57 ms and the one used 428, which makes 0.4 s over 300 s; at 120 it is
    // 500 and nothing is said. The lower bound keeps the division from zero, the upper one keeps
    // the beat at 1 ms or more.
    if (beatsPerMinute > 0 && beatsPerMinute <= 60000 && 60000 % beatsPerMinute != 0) {
        const int beat = 60000 / beatsPerMinute;
        const double exact = 60000.0 / beatsPerMinute;
        Say(sink,
            "at %d beats per minute a beat is read as %d ms, not %.2f: \"#\" times run %.1f s "
            "early after 5 minutes of music",
            beatsPerMinute, beat, exact, 300.0 * (1.0 - beat / exact));
    }
    // Leaving the word out is fine and gives no warning. Zero or a negative number is reported as
    // read as 4.
    if (!beatsPerBar.empty() && (!WholeNumber(beatsPerBar) || TokenToInt(beatsPerBar) <= 0))
        Say(sink, "beats per bar %.*s is read as %d", Shown(beatsPerBar), beatsPerBar.data(),
            TokenToInt(beatsPerBar) > 0 ? TokenToInt(beatsPerBar) : 4);
    WarnIgnored(Commands[CommandLoadMusic].word, words.rest, sink);
}

// At most one of the two "read as 0 ms" messages is given, and only text that starts like a time
// goes on to WarnTimeToken.
void WarnFlowTime(const Script& script, std::string_view command, std::string_view rest,
                  WarningSink& sink)
{
    const int word = static_cast<int>(command.size());
    if (rest.empty()) {
        Say(sink, "%.*s with no time: read as 0 ms", word, command.data());
        return;
    }
    if (rest[0] != '#' && rest[0] != '=') {
        Say(sink, "%.*s %.*s is not a time (write =ms or #bar.beat): read as 0 ms", word,
            command.data(), Shown(rest), rest.data());
        return;
    }
    WarnTimeToken(script, rest, sink);
}

// Compares the name in words, which defines may have rewritten, with the name in raw, the line as
// typed. After "Define A=1", the line "Define A=2" reaches the reader as "Define 1=2": it defines
// 1, and A stays 1. The user could not see this from the script.
void WarnDefine(const Script& script, std::string_view raw, const DefineWords& words,
                WarningSink& sink)
{
    const std::string_view name = words.name;
    const std::string_view value = words.value;
    const std::string_view rest = words.rest;
    if (name.empty() || value.empty())
        return; // refused
    if (!rest.empty() && rest[0] != '/')
        Say(sink, "a define's value is one word: %.*s is %.*s, and %.*s is ignored", Shown(name),
            name.data(), Shown(value), value.data(), Shown(rest), rest.data());
    // The name as written: the first word after the times and "Define".
    std::string_view written = raw;
    std::string_view word = NextToken(written, ' ');
    // NextToken takes each word off the front of written, so after the loop word is the command
    // and written starts at the name.
    while (!word.empty() && (word[0] == '#' || word[0] == '='))
        word = NextToken(written, ' ');
    // If the typed command is not Define itself, the name can't be found by its place, so nothing
    // is compared.
    if (word != Commands[CommandDefine].word)
        return;
    const std::string_view writtenName = NextToken(written, '=');
    if (writtenName == name)
        return;
    // Null when no define has the typed name in full, although the name still changed; the second
    // message then leaves out an old value.
    const std::string* before = script.Define(std::string(writtenName));
    if (before)
        Say(sink,
            "%.*s is already defined (as %.*s), so this line reads %s %.*s=%.*s and "
            "defines %.*s; %.*s stays %.*s",
            Shown(writtenName), writtenName.data(), Shown(*before), before->data(),
            CommandName(CommandDefine), Shown(name), name.data(), Shown(value), value.data(),
            Shown(name), name.data(), Shown(writtenName), writtenName.data(), Shown(*before),
            before->data());
    else
        Say(sink, "defines rewrote the name %.*s: this line defines %.*s", Shown(writtenName),
            writtenName.data(), Shown(name), name.data());
}
