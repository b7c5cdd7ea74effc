// The slot panel at the window's top right, drawn with Dear ImGui from a
// SlotPanelModel: each running scene with the values of the slots it reads,
// a value that changed this frame marked; clicking a slot lists the script
// lines that write it (file and line, time and command), and a field to
// give it a value at the playhead (dragged, or typed after a double-click:
// Enter gives it, Escape puts the field away, and while it is typed into the
// keys are the field's alone).
// Does not: read the blocks (the model does), write the script (what the
// author asks for is handed back), or allocate while drawing.
#pragma once

#include "authoring/OverlayLayout.h"
#include "scripttools/TimelineModel.h"

class SlotPanelModel;
struct TimelineSource;

// A value the author gave a slot in the panel.
struct SlotRequest {
    bool set = false;
    int scene = 0;
    TimelineSlot slot;
    double value = 0.0;
    unsigned atMs = 0;       // the playhead when the field took the value
    unsigned generation = 0; // the script's reading it was asked on
};

// The panel's width, beside the window's right edge (8 pixels off it).
constexpr float SlotPanelWidth = 300.0f;

// Draws the panel (in an overlay frame) in box; a click picks a slot in
// model.
SlotRequest DrawSlotPanel(SlotPanelModel& model, const TimelineSource& source,
                          const OverlayBox& box);

// A slot's value as an author reads it: 4 significant digits, and what
// differs from 0 by rounding alone (a fade that ends at -2.663e-16) as 0.
double ShownValue(double value);
