// The GL tests share one 800 by 600 window and its context, made before the
// first test, as the program makes it.
#include "app/Globals.h"
#include "gl/GLWindow.h"
#include "platform/PlatformMessageBox.h"

#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PlatformSetBatchMode(true);
    WindowSettings settings;
    if (!GetWindow().Create(settings)) {
        std::fprintf(stderr, "gl_tests: no window with a GL context (run under xvfb-run)\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
