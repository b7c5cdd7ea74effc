// Set, Trig and Fade lines, and the slot addresses they name.
#include "script/Script.h"

#include "script/TextTokens.h"

#include <cstdint>

bool Script::RoomForEvent()
{
    if (loaded.eventCount < MaxEvents)
        return true;
    ReportLineError("Too many events: a script holds at most 1000 timed lines");
    return false;
}

// Scenes and slots beyond the block table would write outside it.
bool Script::SlotInRange(const ScriptEvent& event, bool isTrig)
{
    if (event.scene < 0 || event.scene >= MaxScenes) {
        ReportLineError(SceneOutOfRange);
        return false;
    }
    int slots = ParamsFlagSlots;
    const char* text = "Slot index out of range (bool.0 to bool.11)";
    if (!isTrig && event.valueType == ValueDbl) {
        slots = ParamsDblSlots;
        text = "Slot index out of range (dbl.0 to dbl.9)";
    } else if (!isTrig && event.valueType == ValueLng) {
        slots = ParamsLngSlots;
        text = "Slot index out of range (lng.0 to lng.4)";
    }
    if (event.slot < 0 || event.slot >= slots) {
        ReportLineError(text);
        return false;
    }
    return true;
}

bool Script::ParseTypedValue(const SlotWords& words, ScriptEvent& event)
{
    const std::string_view type = words.type;
    if (words.index.empty()) {
        ReportLineError("Missing index");
        return false;
    }
    event.slot = TokenToInt(words.index);
    const std::string_view value = words.value;
    if (type == "lng") {
        event.valueType = ValueLng;
        event.lngValue = static_cast<std::int32_t>(TokenToLong(value));
    } else if (type == "bool") {
        event.valueType = ValueBool;
        event.boolValue = value == "true" ? 1 : 0;
    } else if (type == "dbl") {
        event.valueType = ValueDbl;
        event.dblValue = TokenToDouble(value);
    } else {
        ReportLineError("Invalid parameter");
        return false;
    }
    return true;
}

bool Script::ParseFadeSlot(const FadeWords& words, ScriptEvent& event)
{
    event.slot = 0;
    if (!words.index.empty()) {
        const int index = TokenToInt(words.index);
        if (index >= 0 && index < ParamsDblSlots)
            event.slot = index;
    }
    if (words.type != "dbl") {
        ReportLineError("Invalid parameter");
        return false;
    }
    event.valueType = ValueDbl;
    return true;
}

// The common part of Set and Trig: identifier, value text, typed slot.
void Script::SlotEventCommand(std::string_view rest, unsigned time, int kind)
{
    const SlotWords words = CutSlotWords(rest);
    RecordTokens({words.identifier, words.value});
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
    const bool parsed = ParseTypedValue(words, event);
    if (parsed && !SlotInRange(event, kind == EventTrig))
        return;
    // A record whose slot could not be parsed still counts against the
    // limit, but it is inert: its scene and slot are not to be trusted.
    if (!parsed)
        event.kind = EventDone;
    loaded.events[loaded.eventCount++] = event;
}

void Script::FadeCommand(std::string_view rest, unsigned time)
{
    const FadeWords words = CutFadeWords(rest);
    RecordTokens({words.identifier, words.words[0], words.words[1], words.words[2], words.words[3],
                  words.words[4], words.words[5]});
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
    const bool parsed = ParseFadeSlot(words, event);
    if (parsed && (event.scene < 0 || event.scene >= MaxScenes))
        return ReportLineError(SceneOutOfRange);
    if (!parsed)
        event.kind = EventDone; // counted, never played (its scene is unchecked)
    loaded.events[loaded.eventCount++] = event;
}
