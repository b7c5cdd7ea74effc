// GL errors never pass silently: the demo's check names the scene that
// raised one, and the release mode reports each kind once, not per frame.
#include "GLHelpers.h"
#include "helpers/TestContext.h"

#include "effects/Effect.h"
#include "gl/GLErrorCheck.h"
#include "gl/GLWindow.h"
#include "show/Demo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Collects the check's reports instead of failing the test on them.
class ReportCatcher {
public:
    // For the demos built while it lives.
    ReportCatcher()
    {
        RunContext& context = TestContext();
        // Saved so that the destructor can put back the sink that was active before.
        previous = context.glErrorSink;
        previousUser = context.glErrorSinkUser;
        context.glErrorSink = &Catch;
        // The object's own address goes into the shared context, so it must not move or be copied
        // while installed; that is why copying is deleted below.
        context.glErrorSinkUser = this;
    }
    ~ReportCatcher()
    {
        TestContext().glErrorSink = previous;
        TestContext().glErrorSinkUser = previousUser;
    }
    ReportCatcher(const ReportCatcher&) = delete;
    ReportCatcher& operator=(const ReportCatcher&) = delete;

    std::vector<std::string> reports;

private:
    // Static because the sink is a plain function pointer; the object comes back through the user
    // pointer.
    static void Catch(const char* message, void* user)
    {
        // Stores a std::string copy, so the message need not outlive the call.
        static_cast<ReportCatcher*>(user)->reports.emplace_back(message);
    }
    GLErrorSink previous = nullptr;
    void* previousUser = nullptr;
};

// Raises exactly one GL error per Render, which makes the expected counts equal the number of
// frames drawn.
class BrokenScene final : public Effect {
public:
    virtual ~BrokenScene() = default;
    int Init() override { return 0; }
    int Shutdown() override { return 0; }
    int Update(unsigned) override { return 0; }
    void Render() override { glEnable(0x1234); } // not a capability: GL_INVALID_ENUM
};

// Makes a GL call that raises no error, so a report naming this scene would be a wrong
// attribution.
class QuietScene final : public Effect {
public:
    virtual ~QuietScene() = default;
    int Init() override { return 0; }
    int Shutdown() override { return 0; }
    int Update(unsigned) override { return 0; }
    void Render() override { glFlush(); }
};

TEST(GLErrorCheck, TheDemoNamesTheSceneThatRaisedTheError)
{
    TestContext().clock.SetFixedStep(16);
    const std::string path = ::testing::TempDir() + "glerror.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("=0 Set scene.0.RUN\n=0 Set scene.1.RUN\nEnd =1000\n", file);
    std::fclose(file);

    // Declared before the demo, so it is destroyed after it and the sink stays valid throughout.
    ReportCatcher catcher;
    QuietScene quiet;
    BrokenScene broken;
    Demo demo(TestContext(), &TestSounds(), path.c_str());
    demo.ShowLoading(false);
    // The order of adding gives the scene numbers: quiet is 0, broken is 1, matching the script's
    // RUN lines and the expected "after scene 1".
    demo.AddEffect(&quiet);
    demo.AddEffect(&broken);
    ASSERT_EQ(demo.Init(), 0);
    demo.Frame();
    demo.Frame();
    EXPECT_EQ(demo.Shutdown(), 0);
    // Two frames raise the same error twice. Checking each scene reports both; the other mode
    // reports the kind once.
    if (DefaultGLCheckMode() == GLCheckEachScene) {
        EXPECT_EQ(catcher.reports,
                  (std::vector<std::string>{"GL_INVALID_ENUM (0x0500) after scene 1",
                                            "GL_INVALID_ENUM (0x0500) after scene 1"}));
    } else {
        EXPECT_EQ(catcher.reports,
                  (std::vector<std::string>{"GL_INVALID_ENUM (0x0500) after the frame"}));
    }
    // Counts errors, not reports, so it is 2 in either mode.
    EXPECT_EQ(demo.GLErrors().ErrorsSeen(), 2);
}

TEST(GLErrorCheck, EachFrameModeReportsAKindOfErrorOnce)
{
    ReportCatcher catcher;
    GLErrorCheck check(GLCheckEachFrame, TestContext().glErrorSink, TestContext().glErrorSinkUser);
    for (int frame = 0; frame < 5; ++frame) {
        glEnable(0x1234);
        check.AfterScene(3); // not looked at in this mode
        check.AfterFrame();
    }
    glPopMatrix(); // nothing pushed: GL_STACK_UNDERFLOW, a second kind
    check.AfterFrame();
    EXPECT_EQ(catcher.reports,
              (std::vector<std::string>{"GL_INVALID_ENUM (0x0500) after the frame",
                                        "GL_STACK_UNDERFLOW (0x0504) after the frame"}));
    // Five invalid enums and one underflow make 6, though only two were reported.
    EXPECT_EQ(check.ErrorsSeen(), 6);
    // GL keeps an error flag until it is read, so this shows the check has consumed them all.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLErrorCheck, EachSceneModeReportsEveryTime)
{
    ReportCatcher catcher;
    GLErrorCheck check(GLCheckEachScene, TestContext().glErrorSink, TestContext().glErrorSinkUser);
    for (int scene = 0; scene < 3; ++scene) {
        glEnable(0x1234);
        check.AfterScene(scene);
    }
    // Adds no fourth report, because each AfterScene has already taken its scene's error.
    check.AfterFrame();
    EXPECT_EQ(catcher.reports,
              (std::vector<std::string>{"GL_INVALID_ENUM (0x0500) after scene 0",
                                        "GL_INVALID_ENUM (0x0500) after scene 1",
                                        "GL_INVALID_ENUM (0x0500) after scene 2"}));
}

} // namespace
