// Where the authoring overlay goes in a window of a given size: the strip
// along the bottom, the readout at the top left, the slot panel at the top
// right, all over the picture, unless the window has room beside it. A
// window taller than 4:3 by the strip's height keeps the strip below the
// picture (and, with room to spare, the readout and the panel between
// them); a window wider than 4:3 by the panel's width keeps the readout and
// the panel in a column at the right. The picture is never made smaller for
// it: it moves into what the fit leaves.
// Does not: draw, or move the picture itself (the window does, told the
// room to keep free).
#pragma once

// A rectangle in window pixels from the top left; height is the most a
// window there may take.
struct OverlayBox {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

struct OverlayLayout {
    // The room the picture keeps free, at the window's right and bottom.
    int roomRight = 0, roomBottom = 0;
    float stripTop = 0.0f;
    OverlayBox readout;
    OverlayBox slots;
    bool stacked = false; // the panel goes right under the readout, in its column
    bool stripBeside = false, panelsBeside = false;
};

// The layout for a window this size and a strip this high; with
// pictureStays, everything over the picture where a plain run has it.
OverlayLayout LayOutOverlay(int width, int height, float stripHeight, bool pictureStays = false);
