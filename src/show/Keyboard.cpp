// Key-down state.
#include "show/Keyboard.h"

#include "display/PlatformMessage.h"

namespace {

// Keeps two records of key events: a table of the keys held now, and a ring of presses that
// TakePress empties oldest first. Codes outside 0 to 255 are ignored.
bool InRange(int key) { return key >= 0 && key <= 255; }

} // namespace

void Keyboard::Reset()
{
    for (bool& key : down)
        key = false;
    anyKey = false;
    pressFirst = 0;
    pressCount = 0;
}

void Keyboard::KeyDown(int key)
{
    if (!InRange(key))
        return;
    // Set before the modifiers are copied below, so a press of Shift itself counts as shifted.
    down[key] = true;
    anyKey = true;
    if (pressCount < PressCapacity) {
        // The ring wraps: with pressFirst 14 and pressCount 3 the slot is 17 % 16 = 1.
        const int slot = (pressFirst + pressCount++) % PressCapacity;
        presses[slot] = key;
        pressShifted[slot] = down[VirtualKeyShift];
        pressControl[slot] = down[VirtualKeyControl];
    }
}

void Keyboard::KeyUp(int key)
{
    if (InRange(key))
        down[key] = false;
}

bool Keyboard::IsKeyDown(int key) const { return InRange(key) && down[key]; }

bool Keyboard::TakePress(int& key)
{
    bool shifted = false;
    return TakePress(key, shifted);
}

bool Keyboard::TakePress(int& key, bool& shifted)
{
    bool control = false;
    return TakePress(key, shifted, control);
}

bool Keyboard::TakePress(int& key, bool& shifted, bool& control)
{
    // With no press waiting, the arguments keep the values they came with.
    if (pressCount == 0)
        return false;
    key = presses[pressFirst];
    shifted = pressShifted[pressFirst];
    control = pressControl[pressFirst];
    pressFirst = (pressFirst + 1) % PressCapacity;
    --pressCount;
    return true;
}

bool Keyboard::TakeAnyKey()
{
    const bool was = anyKey;
    anyKey = false;
    return was;
}
