// The records the script builds at load time and playback walks: timed
// events (Set, Trig, Fade, pattern switches) and rhythm patterns.
// Does not: hold where playback stands: a played event keeps its loaded kind.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

enum EventKind {
    EventSet = 0,
    EventFade = 1,
    EventDone = 2,
    EventPattern = 3,
    EventTrig = 4,
    EventTrigRelease = 5,
};

enum ValueType { ValueDbl = 0, ValueLng = 1, ValueBool = 2 };

// "dbl", "lng" or "bool": a slot's type as scripts write it, and as every
// label and message names it.
constexpr const char* SlotTypeName(ValueType type)
{
    return type == ValueDbl ? "dbl" : type == ValueLng ? "lng" : "bool";
}
// The type a script's word names; false for a word that names none.
constexpr bool SlotTypeOf(std::string_view word, ValueType& type)
{
    for (const ValueType each : {ValueDbl, ValueLng, ValueBool})
        if (word == SlotTypeName(each)) {
            type = each;
            return true;
        }
    return false;
}

struct ScriptEvent {
    std::int32_t scene = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::int32_t kind = EventDone; // as read; playback keeps the kind reached apart
    std::int32_t valueType = ValueDbl;
    double dblValue = 0.0;     // a Fade keeps its change per millisecond here
    std::int32_t lngValue = 0; // a pattern switch keeps its pattern number here
    std::uint8_t boolValue = 0;
    double fadeFrom = 0.0;
    std::int32_t slot = 0;
};

struct Pattern {
    static constexpr int MaxRows = 128;
    std::int32_t length = 0;
    std::uint8_t cells[MaxRows] = {};
};

// Whether an event as read writes a scene's slot: a Set, a Fade or a Trig
// (not a pattern switch, nor a line that failed).
constexpr bool WritesSlot(const ScriptEvent& event)
{
    return event.kind == EventSet || event.kind == EventFade || event.kind == EventTrig;
}

// The time of a line without a time prefix; an event stored with it is never reached.
constexpr std::uint32_t NoTime = 4294967295u;
