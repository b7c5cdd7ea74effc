// Set, Trig and Fade lines, and the slot addresses they name.
#include "script/FixedText.h"
#include "script/Script.h"
#include "script/TextTokens.h"

#include <cstdint>

namespace {

// The reader's messages of its limits, each from its constant.
constexpr FixedText TooManyEvents =
    MakeText("Too many events: a script holds at most ", Script::MaxEvents, " timed lines");
constexpr FixedText SceneOutOfRange =
    MakeText("Scene number out of range (0 to ", Script::MaxScenes - 1, ")");
constexpr FixedText SlotOutOfRange(ValueType type, int slots)
{
    const char* const name = SlotTypeName(type);
    return MakeText("Slot index out of range (", name, ".0 to ", name, ".", slots - 1, ")");
}
constexpr FixedText FlagOutOfRange = SlotOutOfRange(ValueBool, ParamsFlagSlots);
constexpr FixedText DblOutOfRange = SlotOutOfRange(ValueDbl, ParamsDblSlots);
constexpr FixedText LngOutOfRange = SlotOutOfRange(ValueLng, ParamsLngSlots);

// Scenes and slots beyond the block table would write outside it: the
// message of an event's scene or slot out of range, or null.
const char* OutOfRange(const ScriptEvent& event, bool isTrig)
{
    if (event.scene < 0 || event.scene >= Script::MaxScenes)
        return SceneOutOfRange.c_str();
    int slots = ParamsFlagSlots;
    const char* text = FlagOutOfRange.c_str();
    if (!isTrig && event.valueType == ValueDbl) {
        slots = ParamsDblSlots;
        text = DblOutOfRange.c_str();
    } else if (!isTrig && event.valueType == ValueLng) {
        slots = ParamsLngSlots;
        text = LngOutOfRange.c_str();
    }
    return event.slot < 0 || event.slot >= slots ? text : nullptr;
}

// The typed slot and value of a Set or Trig into event; the message of what
// could not be read, or null.
const char* ReadTypedValue(const SlotWords& words, ScriptEvent& event)
{
    if (words.index.empty())
        return "Missing index";
    event.slot = TokenToInt(words.index);
    const std::string_view value = words.value;
    ValueType read = ValueDbl;
    if (!SlotTypeOf(words.type, read))
        return "Invalid parameter";
    event.valueType = read;
    if (read == ValueLng)
        event.lngValue = static_cast<std::int32_t>(TokenToLong(value));
    else if (read == ValueBool)
        event.boolValue = value == "true" ? 1 : 0;
    else
        event.dblValue = TokenToDouble(value);
    return nullptr;
}

// A Fade's slot into event (an index past the doubles fades dbl.0); the
// message of what could not be read, or null.
const char* ReadFadeSlot(const FadeWords& words, ScriptEvent& event)
{
    event.slot = 0;
    if (!words.index.empty()) {
        const int index = TokenToInt(words.index);
        if (index >= 0 && index < ParamsDblSlots)
            event.slot = index;
    }
    if (words.type != SlotTypeName(ValueDbl))
        return "Invalid parameter";
    event.valueType = ValueDbl;
    return nullptr;
}

} // namespace

bool Script::RoomForEvent()
{
    if (loaded.eventCount < MaxEvents)
        return true;
    ReportLineError(TooManyEvents.c_str());
    return false;
}

// The common part of Set and Trig: identifier, value text, typed slot.
void Script::SlotEventCommand(std::string_view rest, unsigned time, int kind)
{
    const SlotWords words = CutSlotWords(rest);
    source.RecordTokens({{TokenSlot, words.identifier}, {TokenValue, words.value}});
    if (reportWarnings)
        WarnSlotEvent(words, kind == EventTrig, *this);
    if (words.head != "scene" || words.slot.empty() || words.scene.empty()) {
        ReportLineError("Invalid identifier");
        return;
    }
    if (!RoomForEvent())
        return;

    ScriptEvent event;
    event.start = time;
    event.end = time;
    event.kind = kind;
    event.scene = TokenToInt(words.scene);
    if (const char* unread = ReadTypedValue(words, event)) {
        // A record whose slot could not be read still counts against the
        // limit, but it is inert: its scene and slot are not to be trusted.
        ReportLineError(unread);
        event.kind = EventDone;
    } else if (const char* outside = OutOfRange(event, kind == EventTrig)) {
        return ReportLineError(outside);
    }
    loaded.events[loaded.eventCount++] = event;
}

void Script::FadeCommand(std::string_view rest, unsigned time)
{
    const FadeWords words = CutFadeWords(rest);
    source.RecordTokens({{TokenSlot, words.identifier},
                         {TokenWord, words.words[0]},
                         {TokenFrom, words.From()},
                         {TokenWord, words.words[2]},
                         {TokenTo, words.To()},
                         {TokenWord, words.words[4]},
                         {TokenDuration, words.Duration()}});
    if (reportWarnings)
        WarnFade(*this, words, *this);
    // Only the positions of the attribute words count, not their spelling.
    const std::string_view fromText = words.From();
    const std::string_view toText = words.To();
    const std::string_view durationText = words.Duration();

    if (words.head.empty() || words.scene.empty())
        return ReportLineError("Missing identifier");
    if (words.slot.empty())
        return ReportLineError("Missing parameter");
    if (fromText.empty())
        return ReportLineError("Missing from attribute");
    if (toText.empty())
        return ReportLineError("Missing to attribute");
    if (durationText.empty())
        return ReportLineError("Missing time attribute");
    if (!RoomForEvent())
        return;

    const unsigned duration = ParseTime(durationText);
    const double from = TokenToDouble(fromText);
    const double to = TokenToDouble(toText);

    ScriptEvent event;
    event.scene = TokenToInt(words.scene);
    event.start = time;
    event.end = time + duration;
    event.fadeFrom = from;
    if (duration == 0) {
        // A fade of no duration has no rate: it sets its to value at its time.
        event.kind = EventSet;
        event.dblValue = to;
    } else {
        event.kind = EventFade;
        event.dblValue = (to - from) / static_cast<double>(duration);
    }
    if (const char* unread = ReadFadeSlot(words, event)) {
        ReportLineError(unread);
        event.kind = EventDone; // counted, never played (its scene is unchecked)
    } else if (event.scene < 0 || event.scene >= MaxScenes) {
        return ReportLineError(SceneOutOfRange.c_str());
    }
    loaded.events[loaded.eventCount++] = event;
}
