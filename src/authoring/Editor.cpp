// The authoring mode.
#include "authoring/Editor.h"

#include "gl/GLWindow.h"
#include "platform/PlatformClock.h"
#include "scripttools/DryReading.h"
#include "show/Demo.h"
#include "show/Globals.h"
#include "show/Keyboard.h"

#include <cstdio>
#include <ctime>

Editor::Editor(Demo& runDemo, GLWindow& screen) : demo(runDemo), window(screen) {}

Editor::~Editor() { window.SetOverlayHook(nullptr, nullptr); }

int Editor::Init()
{
    if (demo.Init() != 0)
        return 1;
    watch = PlatformWatchFile(demo.ScriptPath());
    if (!watch)
        std::fprintf(stderr, "demo: cannot watch %s; press R to read it again\n",
                     demo.ScriptPath());
    readout.Start();
    window.SetOverlayHook(&Editor::DrawReadout, this);
    lastFrameTicks = PlatformTicks();
    return 0;
}

int Editor::Shutdown()
{
    window.SetOverlayHook(nullptr, nullptr);
    return demo.Shutdown();
}

bool Editor::Reload()
{
    // A script with problems leaves everything as it is.
    const bool ok = ReadScriptDry(demo.ScriptPath(), problems) && demo.Reload(problems);
    const std::time_t now = std::time(nullptr);
    char clock[16] = "";
    std::strftime(clock, sizeof clock, "%H:%M:%S", std::localtime(&now));
    problemCount = 0;
    // The first problems for the screen, as FILE:LINE: MESSAGE (the
    // expanded lines below them stay on stderr).
    for (size_t from = 0; from < problems.size() && problemCount < MaxProblemLines;) {
        size_t end = problems.find('\n', from);
        if (end == std::string::npos)
            end = problems.size();
        if (end > from && problems[from] != ' ')
            std::snprintf(problemLines[problemCount++], sizeof problemLines[0], "%.*s",
                          static_cast<int>(end - from), problems.c_str() + from);
        from = end + 1;
    }
    if (ok) {
        std::snprintf(lastReload, sizeof lastReload, "reloaded at %s", clock);
    } else {
        std::snprintf(lastReload, sizeof lastReload, "not reloaded (%s): old script plays", clock);
        std::fputs(problems.c_str(), stderr);
    }
    return ok;
}

void Editor::MoveBy(double ms)
{
    const double target = static_cast<double>(demo.Timeline().Now()) + ms;
    const double start = demo.Timeline().StartPosition();
    demo.SeekTo(static_cast<unsigned>(target < start ? start : target));
}

void Editor::Press(int key, bool shift)
{
    const Script& script = demo.Timeline();
    switch (key) {
    case EditKeySpace:
        demo.SetPaused(!demo.Paused());
        break;
    case EditKeyLeft:
        MoveBy(-(shift ? script.MsPerBeat() : script.MsPerBar()));
        break;
    case EditKeyRight:
        MoveBy(shift ? script.MsPerBeat() : script.MsPerBar());
        break;
    case EditKeyPageUp:
        MoveBy(-8.0 * script.MsPerBar());
        break;
    case EditKeyPageDown:
        MoveBy(8.0 * script.MsPerBar());
        break;
    case EditKeyHome:
        demo.SeekTo(script.StartPosition());
        break;
    case EditKeyLoopStart:
        loopStart = script.Now();
        break;
    case EditKeyLoopEnd:
        loopEnd = script.Now();
        break;
    case EditKeyLoop:
        looping = !looping;
        break;
    case EditKeyReload:
        Reload();
        break;
    case EditKeyReadout:
        readoutShown = !readoutShown;
        break;
    default:
        break;
    }
}

int Editor::Frame()
{
    Keyboard& keyboard = GetKeyboard();
    // Shift as it was when each key went down: a quick Shift+Right under
    // load is still a beat.
    // Escape tapped between two frames ends the run as a held one does (the
    // run loop sees only keys still held).
    bool shifted = false;
    bool escaped = false;
    for (int key = 0; keyboard.TakePress(key, shifted);) {
        escaped = escaped || key == VirtualKeyEscape;
        Press(key, shifted);
    }
    if (escaped)
        return FrameStop;

    const unsigned ticks = PlatformTicks();
    if (PlatformFileChanged(watch.get())) {
        if (!changePending)
            firstChange = ticks;
        changePending = true;
        lastChange = ticks;
    }
    if (changePending && (ticks - lastChange >= SettleMs || ticks - firstChange >= LatestMs)) {
        changePending = false;
        Reload();
    }

    if (looping && loopEnd > loopStart && demo.Timeline().Now() >= loopEnd)
        demo.SeekTo(loopStart);

    const int result = demo.Frame();
    // The author decides when the run is over: the end holds the last frame.
    if (result == FrameFinished && !demo.Paused())
        demo.SetPaused(true);

    const unsigned elapsed = ticks - lastFrameTicks;
    lastFrameTicks = ticks;
    if (elapsed > 0)
        fps = fps == 0.0f ? 1000.0f / elapsed : fps * 0.9f + 100.0f / elapsed;
    return result == FrameError ? FrameError : FrameContinue;
}

void Editor::DrawReadout(void* user) { static_cast<Editor*>(user)->Draw(); }

void Editor::Draw()
{
    if (!readoutShown)
        return;
    const Script& script = demo.Timeline();
    const unsigned now = script.Now();
    const double beats = now / script.MsPerBeat();
    const int beatsPerBar = static_cast<int>(script.MsPerBar() / script.MsPerBeat() + 0.5);
    const long bar = static_cast<long>(beats / beatsPerBar);
    const double beat = beats - static_cast<double>(bar) * beatsPerBar;
    std::snprintf(lines[0], sizeof lines[0], "%u:%02u.%03u  bar %ld beat %.2f  %.0f fps%s%s",
                  now / 60000, now / 1000 % 60, now % 1000, bar, beat, fps,
                  script.LastFrameSynced() ? "  SYNC" : "", demo.Paused() ? "  PAUSED" : "");
    int used = std::snprintf(lines[1], sizeof lines[1], "scenes");
    for (int scene = 0; scene < Script::MaxScenes && used < 150; ++scene)
        if (script.Params(scene)->flag[ParamsRunFlag])
            used += std::snprintf(lines[1] + used, sizeof lines[1] - used, " %d", scene);
    std::snprintf(lines[2], sizeof lines[2], "loop %u:%02u.%03u - %u:%02u.%03u %s",
                  loopStart / 60000, loopStart / 1000 % 60, loopStart % 1000, loopEnd / 60000,
                  loopEnd / 1000 % 60, loopEnd % 1000, looping ? "on" : "off");
    Readout::Line shown[MaxLines] = {
        {lines[0], 1.0f, 1.0f, 1.0f}, {lines[1], 0.8f, 0.9f, 1.0f}, {lines[2], 0.8f, 0.9f, 1.0f}};
    int count = 3;
    if (lastReload[0])
        shown[count++] = {lastReload, problems.empty() ? 0.6f : 1.0f,
                          problems.empty() ? 1.0f : 0.4f, problems.empty() ? 0.6f : 0.4f};
    for (int i = 0; i < problemCount && count < MaxLines; ++i)
        shown[count++] = {problemLines[i], 1.0f, 0.45f, 0.45f};
    readout.Draw(shown, count, window.width, window.height);
}
