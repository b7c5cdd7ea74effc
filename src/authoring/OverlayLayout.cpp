// The overlay's places.
#include "authoring/OverlayLayout.h"

#include "authoring/SlotPanel.h"
#include "platform/MediaDefaults.h"

#include <algorithm>

namespace {

constexpr float Margin = 8.0f;
// Below this the readout and the panel are not put between the picture and
// the strip: two lines of the readout would not show.
constexpr float LeastRow = 120.0f;

} // namespace

OverlayLayout LayOutOverlay(int width, int height, float stripHeight, bool pictureStays)
{
    OverlayLayout layout;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The picture as the window fits it.
    const PictureFit picture = FitPicture(width, height);
    const float pictureWidth = static_cast<float>(picture.width);
    const float pictureHeight = static_cast<float>(picture.height);
    const float spareHeight = h - pictureHeight, spareWidth = w - pictureWidth;

    layout.stripTop = h - stripHeight;
    layout.readout = {Margin, Margin, std::max(200.0f, w - SlotPanelWidth - 3 * Margin), h};
    layout.slots = {w - SlotPanelWidth - Margin, Margin, SlotPanelWidth,
                    layout.stripTop - 2 * Margin};

    if (pictureStays)
        return layout;
    if (spareHeight >= stripHeight) {
        layout.stripBeside = true;
        layout.roomBottom = static_cast<int>(stripHeight);
        const float row = spareHeight - stripHeight;
        if (row >= LeastRow) {
            // The picture at the top, the readout and the panel under it.
            layout.panelsBeside = true;
            layout.roomBottom = static_cast<int>(spareHeight);
            const float top = pictureHeight + Margin;
            layout.readout.y = layout.slots.y = top;
            layout.readout.height = layout.slots.height = row - 2 * Margin;
        }
    } else if (spareWidth >= SlotPanelWidth + 2 * Margin) {
        // The picture at the left, a column at the right.
        layout.panelsBeside = true;
        layout.stacked = true;
        layout.roomRight = static_cast<int>(spareWidth);
        layout.readout = {pictureWidth + Margin, Margin, spareWidth - 2 * Margin,
                          layout.stripTop - 2 * Margin};
        layout.slots = layout.readout;
        layout.slots.width = SlotPanelWidth;
    }
    return layout;
}
