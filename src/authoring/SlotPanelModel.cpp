// Reading the slots after a frame.
#include "authoring/SlotPanelModel.h"

#include "script/Script.h"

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
    for (int scene = 0; scene < SceneCount; ++scene) {
        const EffectParams& block = *script.Params(scene);
        SceneReading& reading = scenes[scene];
        reading.scene = scene;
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
    editing = false;
}
