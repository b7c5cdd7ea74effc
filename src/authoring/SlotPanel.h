// The slot panel at the window's top right, drawn with Dear ImGui from a
// SlotPanelModel: each running scene with the values of the slots it reads,
// a value that changed this frame marked; clicking a slot lists the script
// lines that write it (file and line, time and command).
// Does not: read the blocks (the model does) or allocate while drawing.
#pragma once

class SlotPanelModel;
struct TimelineSource;

// The panel's width, beside the window's right edge (8 pixels off it).
constexpr float SlotPanelWidth = 300.0f;

// Draws the panel (in an overlay frame) no lower than bottom; a click picks
// a slot in model.
void DrawSlotPanel(SlotPanelModel& model, const TimelineSource& source, int windowWidth,
                   float bottom);
