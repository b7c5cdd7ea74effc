// The GL tests share one 800 by 600 window and its context, made before the
// first test, as the program makes it. A GL error fails the test that left
// it, and every error the demo's own check reports fails the running test.
#include "display/PlatformMessageBox.h"
#include "gl/GLErrorCheck.h"
#include "gl/GLWindow.h"
#include "helpers/TestContext.h"

#include <cstdio>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

void FailOnReport(const char* message, void*) { ADD_FAILURE() << message; }

// Runs after each test's own body and fixture, while the test still counts.
class GLErrorListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
            std::fprintf(stderr, "gl_tests: %s left %s behind\n", info.name(), GLErrorName(code));
            failed = true;
        }
    }
    bool failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TestContext().boxes.SetBatchMode(true);
    WindowSettings settings;
    if (!TestContext().window.Create(settings)) {
        std::fprintf(stderr, "gl_tests: no window with a GL context (run under xvfb-run)\n");
        return 1;
    }
    TestContext().glErrorSink = &FailOnReport;
    auto* listener = new GLErrorListener; // gtest owns its listeners
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);
    const int result = RUN_ALL_TESTS();
    // The context goes before main returns, as the program's does.
    TestContext().window.Destroy();
    return result != 0 || listener->failed ? 1 : 0;
}
