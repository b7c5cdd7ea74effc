// The demo program.
#include "app/Entry.h"
#include "app/Options.h"
#include "app/ProjectSetup.h"
#include "display/PlatformWindow.h"
#include "output/Capture.h"
#include "platform/PlatformProject.h"
#include "project/NewProject.h"
#include "project/ProjectLocation.h"
#include "scripttools/RunRange.h"
#include "scripttools/ScriptTools.h"
#include "scripttools/TimelineImage.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Options options = ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "demo: %s\nTry 'demo --help'.\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("demo %s\n", DEMO_VERSION);
        return 0;
    }
    if (!options.newProject.empty())
        return RunNewProject(options.newProject, BundledProjectFolder(), stdout, stderr);
    std::string error;
    std::string note;
    if (!UseProject(options, error, note)) {
        std::fprintf(stderr, "demo: %s\nTry 'demo --help'.\n", error.c_str());
        return 2;
    }
    if (!note.empty())
        std::fprintf(stderr, "demo: %s\n", note.c_str());
    if (!options.timelineImage.empty())
        return RunTimelineImage(options.timelineImage, options.scriptPath, stderr,
                                ProjectFolder(options.projectFolder));
    if (options.check)
        return RunCheck(options.scriptPath.c_str(), stderr, options.strict,
                        ProjectFolder(options.projectFolder));
    if (options.trace)
        return RunTrace(TraceRequestOf(options), stdout, stderr);
    // A range that holds no frame is refused before a window opens or a
    // file is written.
    const std::string empty =
        EmptyRangeMessage(ReadRunRange(options.scriptPath.c_str(), options.start, options.end),
                          options.start, options.end);
    if (!empty.empty()) {
        std::fprintf(stderr, "demo: %s\nTry 'demo --help'.\n", empty.c_str());
        return 2;
    }
    // A video made of a project with problems would show them (a scene
    // without its picture, a clip that does not open) in every copy.
    if (!options.capture.empty() && RunCheckProblems(options.scriptPath.c_str(), stderr,
                                                     ProjectFolder(options.projectFolder)) != 0) {
        std::fprintf(stderr, "demo: no capture of a project with problems (above): mend them, "
                             "or see demo --check\n");
        return 1;
    }
    const int status =
        options.capture.empty() ? RunDemo(options) : RunCapture(CaptureRequestOf(options));
    // Ended by Ctrl-C or a TERM signal: the run closed down as for Escape
    // (files finished, window gone); the status says what ended it.
    if (const int signal = PlatformQuitSignal())
        return 128 + signal;
    return status;
}
