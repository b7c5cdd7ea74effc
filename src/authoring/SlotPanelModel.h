// The slot panel's data: after each frame, for every running scene, the
// values of the slots its description lists, each marked when it differs from
// the frame before; and which slot the author picked to see the lines that
// write it. Fixed arrays: an update allocates nothing.
// Does not: draw (SlotPanel does), or find the lines (TimelineSource has them).
#pragma once

#include "script/EffectParams.h"
#include "script/SceneDescription.h"

class Script;

struct SlotReading {
    double value = 0.0; // a lng or bool as a number
    bool changed = false;
};

struct SceneReading {
    int scene = 0;
    bool running = false;
    SlotReading slots[SceneSlotsMax];
};

class SlotPanelModel {
public:
    // Reads the blocks as the frame left them. The first update marks nothing.
    void Update(const Script& script);
    // The next update marks nothing: after a jump or a reload, what changed
    // is not one frame's doing.
    void Forget() { fresh = true; }

    const SceneReading& Scene(int scene) const { return scenes[scene]; }

    // The slot whose lines are shown; scene -1 for none.
    void Pick(int scene, int slot);
    int PickedScene() const { return pickedScene; }
    int PickedSlot() const { return pickedSlot; }
    // The picked slot's value while the author drags or types it.
    double& EditedValue() { return edited; }
    bool Editing() const { return editing; }
    void SetEditing(bool on) { editing = on; }

private:
    SceneReading scenes[SceneCount];
    bool fresh = true;
    int pickedScene = -1;
    int pickedSlot = 0;
    double edited = 0.0;
    bool editing = false;
};

// A slot's value in a block, as a number.
double SlotValue(const EffectParams& block, const SceneSlot& slot);
