#include "show/Keyboard.h"

#include <gtest/gtest.h>

TEST(Keyboard, KeysOutsideTheTableChangeNothingAndReadAsUp)
{
    Keyboard keyboard;
    for (int key : {-1, 256, 1000, -1000}) {
        keyboard.KeyDown(key);
        EXPECT_FALSE(keyboard.IsKeyDown(key)) << key;
    }
    EXPECT_FALSE(keyboard.TakeAnyKey());
    keyboard.KeyDown(255);
    keyboard.KeyDown(0);
    EXPECT_TRUE(keyboard.IsKeyDown(255));
    EXPECT_TRUE(keyboard.IsKeyDown(0));
}

TEST(Keyboard, AnyKeyIsTakenOnceAfterAnyNumberOfPresses)
{
    Keyboard keyboard;
    keyboard.KeyDown('A');
    keyboard.KeyDown('B');
    keyboard.KeyDown('A'); // auto-repeat
    EXPECT_TRUE(keyboard.TakeAnyKey());
    EXPECT_FALSE(keyboard.TakeAnyKey());
    keyboard.KeyUp('A'); // key-up does not count as a press
    EXPECT_FALSE(keyboard.TakeAnyKey());
}

TEST(Keyboard, PressAndReleaseInOnePumpLeavesKeyUpButCountsAsPress)
{
    Keyboard keyboard;
    keyboard.KeyDown(27);
    keyboard.KeyUp(27);
    EXPECT_FALSE(keyboard.IsKeyDown(27));
    EXPECT_TRUE(keyboard.TakeAnyKey());
    int key = 0;
    ASSERT_TRUE(keyboard.TakePress(key));
    EXPECT_EQ(key, 27);
}

// Shift and Control as they were when each key went down, however late the
// press is taken.
TEST(Keyboard, APressKeepsWhetherShiftAndControlWereHeld)
{
    Keyboard keyboard;
    keyboard.KeyDown(0x10); // Shift
    keyboard.KeyDown(0x27); // Right, with Shift
    keyboard.KeyUp(0x27);
    keyboard.KeyUp(0x10);
    keyboard.KeyDown(0x25); // Left, without
    int key = 0;
    bool shifted = false;
    ASSERT_TRUE(keyboard.TakePress(key, shifted));
    EXPECT_EQ(key, 0x10);
    ASSERT_TRUE(keyboard.TakePress(key, shifted));
    EXPECT_EQ(key, 0x27);
    EXPECT_TRUE(shifted);
    ASSERT_TRUE(keyboard.TakePress(key, shifted));
    EXPECT_EQ(key, 0x25);
    EXPECT_FALSE(shifted);
    // Control is kept with each press as Shift is.
    keyboard.KeyDown(0x11);
    keyboard.KeyDown('Z');
    keyboard.KeyUp(0x11);
    keyboard.KeyDown('Y');
    bool control = false;
    ASSERT_TRUE(keyboard.TakePress(key, shifted, control));
    ASSERT_TRUE(keyboard.TakePress(key, shifted, control));
    EXPECT_EQ(key, 'Z');
    EXPECT_TRUE(control);
    ASSERT_TRUE(keyboard.TakePress(key, shifted, control));
    EXPECT_EQ(key, 'Y');
    EXPECT_FALSE(control);
}

TEST(Keyboard, ResetClearsEverything)
{
    Keyboard keyboard;
    keyboard.KeyDown(27);
    keyboard.Reset();
    EXPECT_FALSE(keyboard.IsKeyDown(27));
    EXPECT_FALSE(keyboard.TakeAnyKey());
}

namespace {

TEST(KeyboardPresses, ComeOutOldestFirstAndTheFirstSixteenAreKept)
{
    Keyboard keyboard;
    int key = 0;
    EXPECT_FALSE(keyboard.TakePress(key));
    keyboard.KeyDown(0x20);
    keyboard.KeyDown(0x25);
    keyboard.KeyUp(0x20);
    ASSERT_TRUE(keyboard.TakePress(key));
    EXPECT_EQ(key, 0x20);
    ASSERT_TRUE(keyboard.TakePress(key));
    EXPECT_EQ(key, 0x25);
    EXPECT_FALSE(keyboard.TakePress(key));
    for (int i = 0; i < 40; ++i) // more than are kept between two frames: the first 16 stay
        keyboard.KeyDown('A' + i % 26);
    int taken = 0;
    for (; keyboard.TakePress(key); ++taken)
        EXPECT_EQ(key, 'A' + taken % 26);
    EXPECT_EQ(taken, 16);
    keyboard.KeyDown(300); // not a key: neither held nor pressed
    EXPECT_FALSE(keyboard.TakePress(key));
}

} // namespace
