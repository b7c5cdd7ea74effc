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
        ReportLineError("Scene number out of range (0 to 63)");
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

bool Script::ParseTypedValue(std::string_view slotPart, std::string_view value, ScriptEvent& event)
{
    const std::string_view type = NextToken(slotPart, '.');
    if (slotPart.empty()) {
        ReportLineError("Missing index");
        return false;
    }
    event.slot = TokenToInt(slotPart);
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

bool Script::ParseFadeSlot(std::string_view slotPart, ScriptEvent& event)
{
    const std::string_view type = NextToken(slotPart, '.');
    event.slot = 0;
    if (!slotPart.empty()) {
        const int index = TokenToInt(slotPart);
        if (index >= 0 && index < ParamsDblSlots)
            event.slot = index;
    }
    if (type != "dbl") {
        ReportLineError("Invalid parameter");
        return false;
    }
    event.valueType = ValueDbl;
    return true;
}

void Script::SetCommand(std::string_view rest, unsigned time)
{
    if (static_cast<std::int32_t>(time) < 0) {
        ReportLineError("Invalid time");
        return;
    }
    SlotEventCommand(rest, time, EventSet);
}

void Script::TrigCommand(std::string_view rest, unsigned time)
{
    SlotEventCommand(rest, time, EventTrig);
}

// The common part of Set and Trig: identifier, value text, typed slot.
void Script::SlotEventCommand(std::string_view rest, unsigned time, int kind)
{
    std::string_view identifier = NextToken(rest, ' ');
    const std::string_view first = NextToken(identifier, '.');
    const std::string_view second = NextToken(identifier, '.');
    if (first != "scene" || identifier.empty() || second.empty()) {
        ReportLineError("Invalid identifier");
        return;
    }
    const std::string_view value = NextToken(rest, ' ');
    if (!RoomForEvent())
        return;

    ScriptEvent event;
    event.start = time;
    event.end = time;
    event.kind = kind;
    event.scene = TokenToInt(second);
    const bool parsed = ParseTypedValue(identifier, value, event);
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
    std::string_view identifier = NextToken(rest, ' ');
    const std::string_view first = NextToken(identifier, '.');
    const std::string_view second = NextToken(identifier, '.');
    std::string_view words[6];
    for (std::string_view& word : words)
        word = NextToken(rest, ' ');
    // Only the positions of the attribute words count, not their spelling.
    const std::string_view fromText = words[1];
    const std::string_view toText = words[3];
    const std::string_view durationText = words[5];

    if (first.empty() || second.empty())
        return ReportLineError("Missing identifier");
    if (identifier.empty())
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
    event.scene = TokenToInt(second);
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
    const bool parsed = ParseFadeSlot(identifier, event);
    if (parsed && (event.scene < 0 || event.scene >= MaxScenes))
        return ReportLineError("Scene number out of range (0 to 63)");
    if (!parsed)
        event.kind = EventDone; // counted, never played (its scene is unchecked)
    loaded.events[loaded.eventCount++] = event;
}
