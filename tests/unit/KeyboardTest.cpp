#include "app/Keyboard.h"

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
}

TEST(Keyboard, ResetClearsEverything)
{
    Keyboard keyboard;
    keyboard.KeyDown(27);
    keyboard.Reset();
    EXPECT_FALSE(keyboard.IsKeyDown(27));
    EXPECT_FALSE(keyboard.TakeAnyKey());
}
