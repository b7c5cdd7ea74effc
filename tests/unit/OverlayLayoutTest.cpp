// Where the authoring overlay goes: beside the picture when the window has
// room for it, over the picture when it has not; and values as an author
// reads them.
#include "authoring/OverlayLayout.h"
#include "authoring/ClockText.h"
#include "authoring/SlotPanel.h"
#include "platform/MediaDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OverlayLayout, TheOverlayGoesBesideThePictureWhereTheWindowHasRoom)
{
    constexpr float Strip = 178.0f; // six lanes
    struct Case {
        int width, height;
        bool stripBeside, panelsBeside, stacked;
        int roomRight, roomBottom;
    } const cases[] = {
        {800, 600, false, false, false, 0, 0},   // 4:3: everything over the picture
        {800, 700, false, false, false, 0, 0},   // bars too low for the strip
        {800, 780, true, false, false, 0, 178},  // the strip below the picture
        {1000, 1200, true, true, false, 0, 450}, // and the panels between them
        {1500, 800, false, true, true, 434, 0},  // a column at the right
        {1000, 600, false, false, false, 0, 0},  // side bars narrower than the panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const OverlayLayout layout = LayOutOverlay(c.width, c.height, Strip);
        EXPECT_EQ(layout.stripBeside, c.stripBeside);
        EXPECT_EQ(layout.panelsBeside, c.panelsBeside);
        EXPECT_EQ(layout.stacked, c.stacked);
        EXPECT_EQ(layout.roomRight, c.roomRight);
        EXPECT_EQ(layout.roomBottom, c.roomBottom);
        EXPECT_EQ(layout.stripTop, c.height - Strip);
        // The panel and the readout stay inside the window, above the strip.
        for (const OverlayBox& box : {layout.readout, layout.slots}) {
            EXPECT_GE(box.x, 0.0f);
            EXPECT_LE(box.x + box.width, static_cast<float>(c.width));
            EXPECT_LE(box.y, layout.stripTop);
        }
        EXPECT_LE(layout.slots.y + layout.slots.height, layout.stripTop);
        if (c.panelsBeside && !c.stacked) { // below the picture: 3/4 of the width down
            EXPECT_GE(layout.readout.y, c.width * 3 / 4);
            EXPECT_LE(layout.readout.y + layout.readout.height, layout.stripTop);
        }
        if (c.stacked) { // right of the picture: 4/3 of the height across
            EXPECT_GE(layout.readout.x, c.height * 4 / 3);
        }
        // While frames are recorded the picture stays, and the overlay is over it.
        const OverlayLayout over = LayOutOverlay(c.width, c.height, Strip, true);
        EXPECT_EQ(over.roomRight + over.roomBottom, 0);
        EXPECT_EQ(over.readout.y, 8.0f);
    }
}

TEST(SlotPanel, ValuesReadAsAnAuthorReadsThem)
{
    EXPECT_EQ(ShownValue(-2.663e-16), 0.0);
    EXPECT_EQ(ShownValue(4e-10), 0.0);
    EXPECT_EQ(ShownValue(0.001), 0.001);
    EXPECT_EQ(ShownValue(-3.5), -3.5);
}

// The window and the overlay fit the picture alike: the largest 4:3 area,
// its odd pixel dropped.
TEST(OverlayLayout, ThePictureIsTheLargestFourByThreeThatFits)
{
    struct Case {
        int width, height, fitWidth, fitHeight;
    } const cases[] = {
        {800, 600, 800, 600},         {1920, 1080, 1440, 1080}, {1000, 1200, 1000, 750},
        {801, 600, 800, 600},         {1001, 1000, 1001, 750},  {1, 1, 1, 0},
        {30000, 40000, 30000, 22500},
    };
    for (const Case& c : cases) {
        const PictureFit fit = FitPicture(c.width, c.height);
        EXPECT_EQ(fit.width, c.fitWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fit.height, c.fitHeight) << c.width << "x" << c.height;
    }
}

TEST(OverlayLayout, TimesReadAsMinutesSecondsAndMilliseconds)
{
    const std::pair<unsigned, const char*> cases[] = {
        {0, "0:00.000"}, {61005, "1:01.005"}, {599999, "9:59.999"}, {4294967295u, "71582:47.295"}};
    for (const auto& [ms, text] : cases)
        EXPECT_STREQ(ClockText(ms).text, text) << ms;
}

} // namespace
