// The authoring mode.
#include "authoring/Editor.h"

#include <algorithm>
#include <cmath>

#include "authoring/ClockText.h"
#include "display/PlatformClock.h"
#include "display/PlatformWindow.h"
#include "gl/GLWindow.h"
#include "overlay/PlatformOverlay.h"
#include "script/SceneDescription.h"
#include "scripttools/DryReading.h"
#include "show/Demo.h"
#include "show/Keyboard.h"
#include "show/RunContext.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <imgui.h>
#include <string_view>
#include <utility>

Editor::Editor(Demo& runDemo, RunContext& context)
    : demo(runDemo), window(context.window), keyboard(context.keyboard), clock(context.clock),
      history(runDemo.ScriptPath())
{
}

Editor::~Editor()
{
    window.SetOverlayHook(nullptr, nullptr);
    PlatformOverlayStop();
}

void Editor::Settling::Saw(unsigned ticks)
{
    if (!pending)
        first = ticks;
    pending = true;
    last = ticks;
}

bool Editor::Settling::Settled(unsigned ticks) const
{
    return pending && (ticks - last >= SettleMs || ticks - first >= LatestMs);
}

int Editor::Init()
{
    if (demo.Init() != 0)
        return 1;
    watch = PlatformWatchFile(demo.ScriptPath());
    if (!watch)
        std::fprintf(stderr, "demo: cannot watch %s; press R to read it again\n",
                     demo.ScriptPath());
    // The text the demo plays is the first reading.
    std::string unused;
    if (ReadScriptDry(demo.ScriptPath(), demo.Timeline().Source().Text(), demo.Project(), unused,
                      &source)) {
        ReadTimelineMusic(source, nullptr);
        source.generation = 1;
    }
    WatchProjectFiles();
    LayOut();
    PlatformOverlayStart();
    window.SetOverlayHook(&Editor::OverlayHook, this);
    lastFrameTicks = PlatformTicks();
    return 0;
}

int Editor::Shutdown()
{
    window.SetOverlayHook(nullptr, nullptr);
    PlatformOverlayStop();
    return demo.Shutdown();
}

bool Editor::Reload()
{
    std::string text;
    if (!ReadScriptFile(demo.ScriptPath(), text)) {
        problems = std::string(demo.ScriptPath()) + ":0: Cannot open the script file\n";
        Reloaded(false);
        return false;
    }
    return ReadText(text, true);
}

bool Editor::ReadText(std::string_view text, bool report)
{
    // A script with problems leaves everything as it is.
    TimelineSource read;
    std::string found;
    if (!ReadScriptDry(demo.ScriptPath(), text, demo.Project(), found, &read)) {
        if (!report)
            return false;
        problems = std::move(found);
        Reloaded(false);
        return false;
    }
    problems = std::move(found); // the warnings of a good reading
    const bool ok = demo.Reload(text, problems);
    if (ok) {
        ReadTimelineMusic(read, &source);
        read.generation = source.generation + 1;
        source = std::move(read);
        history.Read(source.text);
        slots.Forget();
        strip.Forget();
        WatchProjectFiles(); // the script may name other files now
    }
    Reloaded(ok);
    return ok;
}

void Editor::Reloaded(bool ok)
{
    const bool mended = ok && !scriptSound;
    scriptSound = ok;
    ShowProblems();
    const std::time_t now = std::time(nullptr);
    char clock[16] = "";
    std::strftime(clock, sizeof clock, "%H:%M:%S", std::localtime(&now));
    if (ok)
        std::snprintf(lastReload, sizeof lastReload, "reloaded at %s", clock);
    else
        std::snprintf(lastReload, sizeof lastReload, "not reloaded (%s): old script plays", clock);
    std::fputs(problems.c_str(), stderr); // with the warnings of a good reading
    if (ok)
        std::fprintf(stderr, "reloaded %s%s\n", demo.ScriptPath(),
                     mended ? ": it reads well again" : "");
}

void Editor::ShowProblems()
{
    problemCount = 0;
    // The first problems for the screen, as FILE:LINE: MESSAGE (the
    // expanded lines below them stay on stderr): the script's, then those of
    // the files that did not read.
    const auto show = [this](const std::string& text) {
        for (size_t from = 0; from < text.size() && problemCount < MaxProblemLines;) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos)
                end = text.size();
            if (end > from && text[from] != ' ')
                std::snprintf(problemLines[problemCount++], sizeof problemLines[0], "%.*s",
                              static_cast<int>(end - from), text.c_str() + from);
            from = end + 1;
        }
    };
    show(problems);
    for (const WatchedFile& file : watchedFiles)
        show(file.problem);
}

void Editor::WatchProjectFiles()
{
    std::vector<WatchedFile> files;
    for (const auto& [handle, file] : demo.Host().LoadedImages())
        files.push_back({WatchedPicture, handle, demo.Project().In(file.c_str()), false, {}});
    if (!demo.Host().MusicPath().empty())
        files.push_back(
            {WatchedMusic, {}, demo.Project().In(demo.Host().MusicPath().c_str()), false, {}});
    for (int scene = 0; scene < SceneCount; ++scene)
        for (const char* file : DescribeScene(scene).files) {
            const std::string path = demo.Project().In(file);
            files.push_back({WatchedFixed, path, path, false, {}});
        }
    // What the old list knew of a file still watched stays: a save not yet
    // settled, and a reading that failed.
    std::vector<std::string> paths;
    for (WatchedFile& file : files) {
        paths.push_back(file.path);
        for (const WatchedFile& old : watchedFiles)
            if (old.path == file.path) {
                file.saved = old.saved;
                file.problem = old.problem;
            }
    }
    const bool same = projectWatch && paths.size() == watchedFiles.size() &&
                      std::equal(paths.begin(), paths.end(), watchedFiles.begin(),
                                 [](const std::string& path, const WatchedFile& file) {
                                     return path == file.path;
                                 });
    watchedFiles = std::move(files);
    if (same)
        return; // the same files: the watch goes on, and no save is missed
    projectWatch = PlatformWatchFiles(paths);
    if (!projectWatch && !paths.empty())
        std::fprintf(stderr, "demo: cannot watch the project's folders; restart to see a file "
                             "saved\n");
}

void Editor::NoticeSavedFiles(unsigned ticks)
{
    PlatformChangedFiles(projectWatch.get(), changedFiles);
    for (const int i : changedFiles) {
        fileSaves.Saw(ticks);
        watchedFiles[static_cast<size_t>(i)].saved = true;
    }
}

// Saves settle as the script's do; then what was saved is read again. A
// file that cannot be read keeps what was read of it before, and says why
// in the readout until it reads well again.
void Editor::ReloadSavedFiles(unsigned ticks)
{
    if (!fileSaves.Settled(ticks))
        return;
    fileSaves.pending = false;
    std::string failed;
    for (WatchedFile& file : watchedFiles) {
        if (!file.saved)
            continue;
        file.saved = false;
        failed.clear();
        if (file.kind == WatchedPicture)
            demo.ReloadPictures({file.name}, failed);
        else if (file.kind == WatchedMusic)
            demo.ReloadMusic(failed);
        else
            demo.ReloadFixedFile(file.name.c_str(), failed);
        if (failed.empty() && !file.problem.empty())
            std::fprintf(stderr, "%s reads well again\n", file.path.c_str());
        file.problem = failed;
    }
    ShowProblems();
    slots.Forget();
}

void Editor::ReadSavedScript(bool report, unsigned lastSave)
{
    std::string text;
    if (!ReadScriptFile(demo.ScriptPath(), text)) {
        // Between a delete and the new file, or gone: said once it stays so.
        if (!report) {
            heldProblems = true;
            heldSince = lastSave;
            return;
        }
        problems = std::string(demo.ScriptPath()) + ":0: Cannot open the script file\n";
        Reloaded(false);
        return;
    }
    // This editor's own write was read when it was made; a save that
    // changed nothing needs no reading.
    if (scriptSound && text == source.text)
        return;
    // A reading that fails before the file has been quiet for a while may be
    // a save half made: its problems wait for the rest of it.
    if (!ReadText(text, report) && !report) {
        heldProblems = true;
        heldSince = lastSave;
    }
}

void Editor::JumpTo(unsigned ms)
{
    demo.SeekTo(ms);
    slots.Forget();
}

void Editor::MoveBy(double ms)
{
    const double target = static_cast<double>(demo.Timeline().Now()) + ms;
    const double start = demo.Timeline().StartPosition();
    JumpTo(static_cast<unsigned>(target < start ? start : target));
}

void Editor::Request(SlotRequest request)
{
    request.generation = source.generation;
    pendingValue = request;
}

void Editor::Request(const StripRequest& request)
{
    if (request.jump) {
        pending.jump = true;
        pending.jumpMs = request.jumpMs;
    }
    if (request.setLoop) {
        pending.setLoop = true;
        pending.loop = request.loop;
    }
    if (request.edit) {
        pending.edit = true;
        pending.change = request.change;
        pending.generation = source.generation;
    }
}

bool Editor::ReadyToEdit(const char* refused, unsigned generation)
{
    // The strip shows the last good reading, whose lines the file may no
    // longer have where they were.
    if (!scriptSound)
        std::snprintf(lastEdit, sizeof lastEdit, "%s: the script has problems; mend them first",
                      refused);
    // Asked on a reading before the one now current: its lines may have moved.
    else if (generation != source.generation)
        std::snprintf(lastEdit, sizeof lastEdit,
                      "%s: the script was read again since it was asked; do it again", refused);
    else
        return true;
    lastEditFailed = true;
    std::fprintf(stderr, "demo: %s\n", lastEdit);
    return false;
}

bool Editor::CheckWhole(std::string_view text, std::string& why) const
{
    std::string found;
    if (ReadScriptDry(demo.ScriptPath(), text, demo.Project(), found))
        return true;
    // Its first problem, without the file's name before it.
    const size_t end = found.find('\n');
    why = found.substr(0, end);
    const size_t name = why.find(": ");
    if (name != std::string::npos &&
        why.compare(0, std::strlen(demo.ScriptPath()), demo.ScriptPath()) == 0)
        why = "the script would not read (" + why.substr(std::strlen(demo.ScriptPath()) + 1) + ")";
    return false;
}

void Editor::Edit(const StripEdit& change, unsigned generation)
{
    if (!ReadyToEdit("not moved", generation))
        return;
    Settle(history.Apply(
        source.text,
        [&](std::string_view text) {
            return change.kind == EditLength ? SetFadeLength(text, change.line, change.ms)
                                             : MoveEventLine(text, change.line, change.ms);
        },
        [this](std::string_view text, std::string& why) { return CheckWhole(text, why); }));
}

void Editor::SetValue(const SlotRequest& request)
{
    if (!ReadyToEdit("not set", request.generation))
        return;
    // The beat the playhead was in when the field took the value: what was
    // seen then is what changes.
    const double msPerBeat = demo.Timeline().MsPerBeat();
    const unsigned ms = static_cast<unsigned>(std::floor(request.atMs / msPerBeat) * msPerBeat);
    Settle(history.Apply(
        source.text,
        [&](std::string_view text) {
            return SetSlotValue(text, request.scene, request.slot, ms, request.value);
        },
        [this](std::string_view text, std::string& why) { return CheckWhole(text, why); }));
}

void Editor::LayOut()
{
    const float stripHeight = TimelineStrip::Height(static_cast<int>(source.timeline.lanes.size()));
    layout = LayOutOverlay(window.width, window.height, stripHeight, pictureCentred);
    if (overlayShown)
        window.SetPictureRoom(layout.roomRight, layout.roomBottom);
    else
        window.SetPictureRoom(0, 0);
}

void Editor::Settle(const ScriptHistory::Result& result)
{
    std::snprintf(lastEdit, sizeof lastEdit, "%s", result.message.c_str());
    lastEditFailed = !result.written;
    std::fprintf(stderr, "demo: %s\n", result.message.c_str());
    // What was written, or what another editor saved, is read at once.
    if (result.written || result.stale) {
        scriptSaves.pending = false;
        heldProblems = false;
        Reload();
    }
}

void Editor::ApplyRequest()
{
    if (pending.setLoop) {
        loopStart = pending.loop.startMs;
        loopEnd = pending.loop.endMs;
        looping = true;
    }
    if (pending.jump)
        JumpTo(pending.jumpMs);
    if (pending.edit)
        Edit(pending.change, pending.generation);
    pending = StripRequest{};
    if (pendingValue.set)
        SetValue(pendingValue);
    pendingValue = SlotRequest{};
}

void Editor::Press(int key, bool shift, bool control)
{
    const Script& script = demo.Timeline();
    if (control) {
        if (key == EditKeyUndo && !shift)
            Settle(history.Undo(source.text));
        else if (key == EditKeyRedo || (key == EditKeyUndo && shift))
            Settle(history.Redo(source.text));
        return;
    }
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
        JumpTo(script.StartPosition());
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
    case EditKeyOverlay:
        overlayShown = !overlayShown;
        break;
    default:
        break;
    }
}

int Editor::Frame()
{
    // Shift as it was when each key went down: a quick Shift+Right under
    // load is still a beat. Escape tapped between two frames ends the run as
    // a held one does (the run loop sees only keys still held).
    bool shifted = false, control = false;
    bool escaped = false;
    for (int key = 0; keyboard.TakePress(key, shifted, control);) {
        escaped = escaped || key == VirtualKeyEscape;
        Press(key, shifted, control);
    }
    if (escaped)
        return FrameStop;
    ApplyRequest();

    // Every save is noticed before any is acted on, so that a reload of the
    // script, which may watch other files, loses none of the others.
    const unsigned ticks = PlatformTicks();
    if (PlatformFileChanged(watch.get())) {
        scriptSaves.Saw(ticks);
        heldProblems = false;
    }
    NoticeSavedFiles(ticks);
    if (scriptSaves.Settled(ticks)) {
        const unsigned lastSave = scriptSaves.last;
        scriptSaves.pending = false;
        ReadSavedScript(ticks - lastSave >= QuietMs, lastSave);
    }
    if (heldProblems && ticks - heldSince >= QuietMs) {
        heldProblems = false;
        ReadSavedScript(true, heldSince);
    }
    ReloadSavedFiles(ticks);

    if (looping && loopEnd > loopStart && demo.Timeline().Now() >= loopEnd)
        JumpTo(loopStart);
    LayOut();

    const int result = demo.Frame();
    slots.Update(demo.Timeline());
    // The author decides when the run is over: the end holds the last frame.
    if (result == FrameFinished && !demo.Paused())
        demo.SetPaused(true);

    const unsigned elapsed = ticks - lastFrameTicks;
    lastFrameTicks = ticks;
    if (elapsed > 0)
        fps = fps == 0.0f ? 1000.0f / elapsed : fps * 0.9f + 100.0f / elapsed;
    // Paused with nothing to read, a frame changes only when the author does
    // something: wait for that rather than draw as fast as the machine can.
    // A run timed by its frames never waits for the wall clock.
    const bool idle = demo.Paused() && !scriptSaves.pending && !fileSaves.pending && !heldProblems;
    const unsigned spent = PlatformTicks() - ticks;
    if (idle && !clock.Deterministic() && spent < IdleFrameMs)
        PlatformWaitForMessage(IdleFrameMs - spent);
    return result == FrameError ? FrameError : FrameContinue;
}

void Editor::OverlayHook(void* user) { static_cast<Editor*>(user)->DrawOverlay(); }

void Editor::DrawOverlay()
{
    if (!overlayShown || !PlatformOverlayStarted())
        return;
    PlatformOverlayBegin();
    OverlayBox panel = layout.slots;
    const float readoutBottom = DrawReadout();
    if (layout.stacked) {
        panel.y = readoutBottom + 8.0f;
        panel.height = layout.stripTop - 8.0f - panel.y;
    }
    const SlotRequest value = DrawSlotPanel(slots, source, panel);
    if (value.set)
        Request(value);
    const StripState state{demo.Timeline().Now(), looping, loopStart, loopEnd};
    Request(strip.Draw(source, state, window.width, window.height));
    PlatformOverlayEnd();
}

float Editor::DrawReadout()
{
    const Script& script = demo.Timeline();
    const unsigned now = script.Now();
    const double beats = now / script.MsPerBeat();
    const int beatsPerBar = static_cast<int>(script.MsPerBar() / script.MsPerBeat() + 0.5);
    const long bar = static_cast<long>(beats / beatsPerBar);
    const double beat = beats - static_cast<double>(bar) * beatsPerBar;
    // As wide as its place (beside the slot panel, or its column), a long
    // message wrapped within it rather than run under the panel.
    const OverlayBox& box = layout.readout;
    const float room = box.width;
    ImGui::SetNextWindowPos({box.x, box.y});
    ImGui::SetNextWindowSizeConstraints({0.0f, 0.0f}, {room, std::max(60.0f, box.height)});
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("readout", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::Text("%s  bar %ld beat %.2f  %.0f fps", ClockText(now).text, bar, beat, fps);
    if (script.LastFrameSynced()) {
        ImGui::SameLine();
        ImGui::TextColored({1.0f, 0.83f, 0.3f, 1.0f}, "SYNC");
    }
    if (demo.Paused()) {
        ImGui::SameLine();
        ImGui::TextColored({1.0f, 0.5f, 0.5f, 1.0f}, "PAUSED");
    }
    const ImVec4 blue{0.8f, 0.9f, 1.0f, 1.0f};
    ImGui::TextColored(blue, "loop %s - %s %s", ClockText(loopStart).text, ClockText(loopEnd).text,
                       looping ? "on" : "off");
    if (strip.Zoom() == 0)
        ImGui::TextColored(blue, "strip: the whole piece (wheel zooms)");
    else
        ImGui::TextColored(blue, "strip: %d bars (wheel zooms)", StripZoomBars[strip.Zoom()]);
    if (lastReload[0]) {
        const ImVec4 good{0.6f, 1.0f, 0.6f, 1.0f}, bad{1.0f, 0.4f, 0.4f, 1.0f};
        ImGui::TextColored(scriptSound ? good : bad, "%s", lastReload);
    }
    ImGui::PushTextWrapPos(room - ImGui::GetStyle().WindowPadding.x);
    if (lastEdit[0])
        ImGui::TextColored(lastEditFailed ? ImVec4{1.0f, 0.7f, 0.4f, 1.0f}
                                          : ImVec4{0.6f, 1.0f, 0.6f, 1.0f},
                           "%s", lastEdit);
    for (int i = 0; i < problemCount; ++i)
        ImGui::TextColored({1.0f, 0.45f, 0.45f, 1.0f}, "%s", problemLines[i]);
    ImGui::PopTextWrapPos();
    const float bottom = ImGui::GetWindowPos().y + ImGui::GetWindowHeight();
    ImGui::End();
    return bottom;
}
