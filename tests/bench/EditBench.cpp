// The authoring mode's costs with the presentation's own script: a reload
// without asset changes up to the first frame after it, a jump to times all
// over the presentation, and the overlay's drawing per frame (the readout,
// the slot panel and the timeline strip at 800 by 600, with the allocations
// it makes outside the toolkit's own buffers counted). Run under Xvfb.
#include "authoring/Editor.h"
#include "display/PlatformMessageBox.h"
#include "gl/GLWindow.h"
#include "helpers/TestContext.h"
#include "overlay/PlatformOverlay.h"
#include "scripttools/DryReading.h"
#include "show/Demo.h"
#include "show/Presentation.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <epoxy/gl.h>
#include <imgui.h>
#include <memory>
#include <new>
#include <string>

// Every allocation of ours goes through here (the toolkit allocates with
// malloc, in buffers it keeps from frame to frame). GCC takes the free of
// what this new returns for a mismatch; it is the pair's own.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long> allocations{0};

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

bool Window()
{
    static const bool made = [] {
        TestContext().boxes.SetBatchMode(true);
        if (TestContext().window.width > 0)
            return true;
        WindowSettings settings;
        settings.vsync = false;
        return TestContext().window.Create(settings);
    }();
    return made;
}

struct Running {
    Demo demo{TestContext(), nullptr};
    Presentation fx;
    bool Start()
    {
        fx.AddTo(demo);
        return demo.Init() == 0;
    }
};

// The presentation started in the window, or null with the benchmark
// skipped and why.
std::unique_ptr<Running> StartedPresentation(benchmark::State& state)
{
    if (!Window()) {
        state.SkipWithError("no window (run under xvfb-run)");
        return nullptr;
    }
    auto run = std::make_unique<Running>();
    if (!run->Start()) {
        state.SkipWithError("the presentation does not load (build first)");
        return nullptr;
    }
    return run;
}

void ReloadToTheFirstFrame(benchmark::State& state)
{
    auto run = StartedPresentation(state);
    if (!run)
        return;
    run->demo.SeekTo(60000);
    std::string problems, text;
    for (auto _ : state) {
        if (!ReadScriptFile(run->demo.ScriptPath(), text) ||
            !ReadScriptDry(run->demo.ScriptPath(), text, run->demo.Project(), problems) ||
            !run->demo.Reload(text, problems))
            return state.SkipWithError(problems.c_str());
        run->demo.Frame();
        glFinish();
    }
}

void JumpAnywhere(benchmark::State& state)
{
    auto run = StartedPresentation(state);
    if (!run)
        return;
    unsigned target = 0;
    for (auto _ : state) {
        target = (target + 37337) % 145000; // all over the 146 s
        run->demo.SeekTo(target);
        glFinish();
    }
}

// A file saved while the presentation plays, read again up to the next
// frame, by kind: a picture (0), a clip (1), a program (2), the model (3).
// The editor adds the wait for the saves to settle (60 ms).
void ReloadASavedFile(benchmark::State& state)
{
    auto run = StartedPresentation(state);
    if (!run)
        return;
    run->demo.SeekTo(60000);
    std::string problems;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            run->demo.ReloadPictures({"eye"}, problems);
            break;
        case 1:
            run->demo.ReloadPictures({"avi_hand"}, problems);
            break;
        case 2:
            run->demo.ReloadFixedFile("data/cg/frag_wave.cg", problems);
            break;
        default:
            run->demo.ReloadFixedFile("data/3ds/molecyle.3ds", problems);
            break;
        }
        run->demo.Frame();
        glFinish();
    }
    if (!problems.empty())
        state.SkipWithError(problems.c_str());
}

// Zoom 0 is the whole piece (every pulse and the most music per column),
// the others a page of bars; -1 is the toolkit's empty frame, for what the
// overlay's own drawing adds to it. The presentation plays under it, at
// 60 frames a second of its time from the minute on, so that every run
// draws the same moments (the strip's page turns included).
void OverlayPerFrame(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    TestContext().clock.SetFixedStep(16);
    TestContext().window.Resize(800, 600);
    auto run = std::make_unique<Running>();
    run->fx.AddTo(run->demo);
    Editor editor(run->demo, TestContext());
    if (editor.Init() != 0)
        return state.SkipWithError("the presentation does not load (build first)");
    editor.Strip().SetZoom(static_cast<int>(std::max<std::int64_t>(0, state.range(0))));
    run->demo.SeekTo(60000);
    for (int i = 0; i < 30; ++i) { // the toolkit's buffers reach their size
        editor.Frame();
        editor.DrawOverlay();
    }
    glFinish();
    long allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.Frame();
        glFinish();
        const long before = allocations;
        state.ResumeTiming();
        if (state.range(0) < 0) { // the toolkit's frame alone, with nothing in it
            PlatformOverlayBegin();
            PlatformOverlayEnd();
        } else {
            editor.DrawOverlay();
        }
        glFinish();
        allocated += allocations - before;
    }
    state.counters["allocations"] = static_cast<double>(allocated);
    state.counters["vertices"] = ImGui::GetIO().MetricsRenderVertices;
    int commands = 0;
    if (const ImDrawData* data = ImGui::GetDrawData())
        for (int i = 0; i < data->CmdListsCount; ++i)
            commands += data->CmdLists[i]->CmdBuffer.Size;
    state.counters["draw calls"] = commands;
    editor.Shutdown();
    if (allocated != 0)
        state.SkipWithError("the overlay allocated while drawing");
}

} // namespace

BENCHMARK(ReloadToTheFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(JumpAnywhere)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(ReloadASavedFile)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(OverlayPerFrame)->Arg(-1)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
