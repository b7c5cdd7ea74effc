// The demo program.
#include "app/AuthoringTools.h"
#include "app/Capture.h"
#include "app/Entry.h"
#include "app/Options.h"
#include "app/TimelineImage.h"
#include "platform/PlatformWindow.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "demo: %s\n%s", options.error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!options.timelineImage.empty())
        return RunTimelineImage(options.timelineImage, options.scriptPath, stderr);
    if (options.check)
        return RunCheck(options, stderr);
    if (options.trace)
        return RunTrace(options, stdout, stderr);
    const int status = options.capture.empty() ? RunDemo(options) : RunCapture(options);
    // Ended by Ctrl-C or a TERM signal: the run closed down as for Escape
    // (files finished, window gone); the status says what ended it.
    if (const int signal = PlatformQuitSignal())
        return 128 + signal;
    return status;
}
