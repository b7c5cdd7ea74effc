// The entry sequence.
#include "app/Entry.h"

#include "app/Options.h"
#include "authoring/Editor.h"
#include "display/PlatformMessageBox.h"
#include "display/PlatformWindow.h"
#include "gl/GLWindow.h"
#include "output/FrameRecorder.h"
#include "output/FrameStats.h"
#include "platform/MediaDefaults.h"
#include "show/Demo.h"
#include "show/Presentation.h"
#include "show/RunContext.h"
#include "show/RunLoop.h"
#include "sound/VelSounds.h"

#include <cstdio>
#include <optional>

namespace {

// The window's loop host. The loop presents the timeline's frames only (the
// loading screen presents its own): the frame files of a run that starts
// later begin there, and --stats notes each.
class RunHost final : public LoopHost {
public:
    RunHost(GLWindow& window, FrameRecorder& recorder, bool noteStats)
        : window(window), recorder(recorder)
    {
        if (noteStats)
            stats.emplace();
    }

    bool TakeMessage(Message& message) override { return window.TakeMessage(message); }
    void PostQuit() override { window.PostQuit(); }
    void Present() override
    {
        recorder.Hold(false);
        window.Present();
        if (stats)
            stats->Mark();
    }

    std::optional<FrameStats> stats; // with --stats only: it takes room for an hour

private:
    WindowLoopHost window;
    FrameRecorder& recorder;
};

bool AskFullscreen(const Options& options, MessageBoxes& boxes)
{
    if (options.fullscreen)
        return true;
    // With no display there is no one to ask, and no window either: the
    // window's own error says so.
    if (options.windowed || options.batch || options.headless || options.edit ||
        !PlatformHasDisplay())
        return false;
    return boxes.Show("Fullscreen", "Fullscreen?", BoxIconQuestion, BoxButtonsYesNoDefaultNo) ==
           BoxResultYes;
}

// Frames written off-screen, where no display paces the run, step at a
// fixed rate unless a step is given, so that two runs write the same
// frames; 0 for a run timed by the wall clock.
unsigned HeadlessFramesRate(const Options& options)
{
    return options.headless && !options.framesTo.empty() && !options.fixedStep
               ? static_cast<unsigned>(DefaultFrameRate)
               : 0;
}

} // namespace

int RunDemo(const Options& options)
{
    // Everything the run shares, gone when it returns: the window and its
    // GL context last.
    RunContext context;
    context.project = ProjectFolder(options.projectFolder);
    // Off-screen runs have nobody to ask and nothing to show a box on.
    if (options.headless)
        PlatformUseHeadless();
    context.boxes.SetBatchMode(options.batch || options.headless);
    if (options.fast)
        context.pictureFilter = PictureFilterNearest;
    if (options.fixedStep)
        context.clock.SetFixedStep(options.fixedStepMs);
    else if (HeadlessFramesRate(options))
        context.clock.SetRate(HeadlessFramesRate(options));

    // The audio output starts before the question and the window, and stops
    // when the run is over, after the demo and the effects are gone.
    VelSounds sounds(context.ShowErrors());

    WindowSettings settings;
    settings.vsync = !options.noVsync;
    settings.fullscreen = AskFullscreen(options, context.boxes);
    settings.width = options.width;
    settings.height = options.height;
    // Full screen keeps the display's mode unless a size is asked for.
    settings.desktopFullscreen = !options.sizeGiven;
    if (!context.window.Create(settings)) {
        std::fprintf(stderr, "demo: cannot open an %dx%d window with an OpenGL context: %s\n",
                     settings.width, settings.height, PlatformLastError());
        return 1;
    }

    FrameRecorder recorder;
    if (!options.framesTo.empty() && !recorder.Start(context.window, options.framesTo))
        return 1;
    recorder.Hold(!options.start.empty());

    int code;
    {
        Demo demo(context, &sounds, options.scriptPath.c_str());
        Presentation effects;
        effects.AddTo(demo);
        demo.SetBounds(options.start, options.end);
        // Off-screen, a loading screen that no frame file keeps is seen by
        // nobody: it is not drawn (a sixth of a short run's time).
        if (options.headless && !recorder.Writing())
            demo.ShowLoading(false);
        if (options.fixedStep)
            demo.SetSchedule(FrameSchedule::FixedStep(options.fixedStepMs));
        else if (HeadlessFramesRate(options))
            demo.SetSchedule(FrameSchedule::Rate(HeadlessFramesRate(options)));
        RunHost host(context.window, recorder, options.stats);
        if (options.edit) {
            Editor editor(demo, context);
            editor.KeepPictureCentred(!options.framesTo.empty());
            code = RunApplication(editor, context, EndOnEscape, host);
        } else {
            code = RunApplication(demo, context, EndOnEscape, host);
        }
        if (host.stats)
            std::fprintf(stderr, "%s\n", host.stats->Summary().c_str());
        if (const char* text = RunResultMessage(code))
            context.ShowError(text);
    }
    recorder.Stop();
    if (recorder.Failed())
        return 1;
    // A failed run must not look like a successful one to the caller.
    return (code == RunInitFailed || code == RunShutdownFailed || code == RunFrameError) ? 1 : 0;
}
