// Reading the slots after a frame.
#include "authoring/SlotPanelModel.h"

#include "script/Script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Copies the slot values out of the scenes' blocks and holds the state of the picked slot and its
// value field. Update compares each value with the reading it replaces, so the marks cover the
// time since the previous call. StartDragging, StartTyping and StopEditing switch the field's
// mode, and Pick ends an edit so that it is not carried to another slot. TakeTyped hands the text
// to ReadTypedValue, which writes the edited value only once the whole text is accepted.
double SlotValue(const EffectParams& block, const SceneSlot& slot)
{
    switch (slot.type) {
    case ValueLng:
        return block.lng[slot.index];
    case ValueBool:
        return block.flag[slot.index];
    default:
        return block.dbl[slot.index];
    }
}

void SlotPanelModel::Update(const Script& script)
{
    nowMs = script.Now();
    for (int scene = 0; scene < SceneCount; ++scene) {
        const EffectParams& block = *script.Params(scene);
        SceneReading& reading = scenes[scene];
        reading.scene = scene;
        // Scenes that are not running are read as well, so one that starts is compared with the
        // last update and not with an old reading.
        reading.running = block.flag[ParamsRunFlag] != 0;
        const EntryList<SceneSlot> slots = DescribeScene(scene).slots;
        for (int i = 0; i < slots.count; ++i) {
            const double value = SlotValue(block, slots[i]);
            reading.slots[i].changed = !fresh && value != reading.slots[i].value;
            reading.slots[i].value = value;
        }
    }
    fresh = false;
}

void SlotPanelModel::Pick(int scene, int slot)
{
    const bool same = scene == pickedScene && slot == pickedSlot;
    pickedScene = same ? -1 : scene; // a second click puts the lines away
    pickedSlot = slot;
    StopEditing();
}

void SlotPanelModel::StartDragging()
{
    // A drag calls this every frame; only the first call leaves idle, so the time stays that of
    // the press.
    if (field == FieldIdle)
        editedAtMs = nowMs;
    field = FieldDragging;
}

void SlotPanelModel::StartTyping(const char* text)
{
    if (field == FieldIdle)
        editedAtMs = nowMs;
    field = FieldTyping;
    std::snprintf(typed, sizeof typed, "%s", text);
    typedError[0] = '\0';
    focusFrames = 2;
}

void SlotPanelModel::StopEditing()
{
    field = FieldIdle;
    typedError[0] = '\0';
}

bool SlotPanelModel::TakeTyped(ValueType type)
{
    if (ReadTypedValue(type, typed, edited)) {
        typedError[0] = '\0';
        return true;
    }
    const char* kind = type == ValueDbl   ? "a number"
                       : type == ValueLng ? "a whole number"
                                          : "0 or 1";
    std::snprintf(typedError, sizeof typedError, "\"%s\" is not %s", typed, kind);
    focusFrames = 2; // the field keeps the keyboard, to mend it
    return false;
}

bool ReadTypedValue(ValueType type, const char* text, double& value)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (!*text)
        return false;
    char* end = nullptr;
    errno = 0;
    double read = 0.0;
    if (type == ValueDbl) {
        read = std::strtod(text, &end);
        if (!std::isfinite(read))
            return false;
    } else {
        const long long whole = std::strtoll(text, &end, 10);
        const long long lowest = type == ValueBool ? 0 : INT32_MIN;
        const long long highest = type == ValueBool ? 1 : INT32_MAX;
        // Beyond its range strtoll returns its own limit, which fails here too. "1.5" passes as 1
        // and is refused below for the ".5" left over.
        if (whole < lowest || whole > highest)
            return false;
        read = static_cast<double>(whole);
    }
    if (end == text || errno == ERANGE)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end)
        return false;
    value = read;
    return true;
}
