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
    // Where the playhead stood at the last update.
    unsigned NowMs() const { return nowMs; }

    // The picked slot's value field: left alone, dragged, or typed into.
    // The value goes to the playhead as it stood when the field took it.
    enum FieldMode { FieldIdle, FieldDragging, FieldTyping };
    FieldMode Field() const { return field; }
    double& EditedValue() { return edited; }
    unsigned EditedAtMs() const { return editedAtMs; }
    void StartDragging();
    void StartTyping(const char* text);
    void StopEditing();
    bool Editing() const { return field != FieldIdle; }
    // What is typed, as the text field edits it in place.
    char* Typed() { return typed; }
    static constexpr int TypedSize = 64;
    // Frames the text field is given to take the keyboard (it is focused on
    // the first, and takes it on the next), and whether its whole text is to
    // be selected.
    int& FocusFrames() { return focusFrames; }
    bool& SelectAllAsked() { return selectAll; }
    // Why the typed text was not taken; empty when it was or nothing was tried.
    const char* TypedError() const { return typedError; }
    // Reads what was typed as a value of type into EditedValue; false, with
    // TypedError saying why, when it is no value of that type.
    bool TakeTyped(ValueType type);

private:
    SceneReading scenes[SceneCount];
    bool fresh = true;
    int pickedScene = -1;
    int pickedSlot = 0;
    unsigned nowMs = 0;
    FieldMode field = FieldIdle;
    double edited = 0.0;
    unsigned editedAtMs = 0;
    char typed[TypedSize] = "";
    int focusFrames = 0;
    bool selectAll = false;
    char typedError[TypedSize + 48] = "";
};

// text as the value an author means by it: a number for a dbl, a whole
// number for a lng (0 or 1 for a bool), nothing else around it but spaces;
// false when it is not one.
bool ReadTypedValue(ValueType type, const char* text, double& value);

// A slot's value in a block, as a number.
double SlotValue(const EffectParams& block, const SceneSlot& slot);
