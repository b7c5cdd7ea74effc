// The authoring mode's costs with the presentation's own script: a reload
// without asset changes up to the first frame after it, a jump to times all
// over the presentation, and the readout's drawing per frame. Run under Xvfb.
#include "authoring/Readout.h"
#include "gl/GLWindow.h"
#include "platform/PlatformMessageBox.h"
#include "scripttools/DryReading.h"
#include "show/Demo.h"
#include "show/Globals.h"
#include "show/Presentation.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <memory>
#include <string>

namespace {

bool Window()
{
    static const bool made = [] {
        PlatformSetBatchMode(true);
        if (GetWindow().width > 0)
            return true;
        WindowSettings settings;
        settings.vsync = false;
        return GetWindow().Create(settings);
    }();
    return made;
}

struct Running {
    Demo demo{GetWindow(), nullptr};
    Presentation fx;
    bool Start()
    {
        fx.AddTo(demo);
        return demo.Init() == 0;
    }
};

void ReloadToTheFirstFrame(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    auto run = std::make_unique<Running>();
    if (!run->Start())
        return state.SkipWithError("the presentation does not load (build first)");
    run->demo.SeekTo(60000);
    std::string problems;
    for (auto _ : state) {
        if (!ReadScriptDry(run->demo.ScriptPath(), problems) || !run->demo.Reload(problems))
            return state.SkipWithError(problems.c_str());
        run->demo.Frame();
        glFinish();
    }
}

void JumpAnywhere(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    auto run = std::make_unique<Running>();
    if (!run->Start())
        return state.SkipWithError("the presentation does not load (build first)");
    unsigned target = 0;
    for (auto _ : state) {
        target = (target + 37337) % 145000; // all over the 146 s
        run->demo.SeekTo(target);
        glFinish();
    }
}

void ReadoutPerFrame(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    Readout readout;
    if (!readout.Start())
        return state.SkipWithError("no font");
    const Readout::Line lines[] = {{"1:23.456  bar 43 beat 2.50  60 fps  SYNC", 1, 1, 1},
                                   {"scenes 0 1 2 5", 0.8f, 0.9f, 1},
                                   {"loop 1:20.000 - 1:24.000 on", 0.8f, 0.9f, 1},
                                   {"reloaded at 12:00:00", 0.6f, 1, 0.6f}};
    for (auto _ : state) {
        readout.Draw(lines, 4, 800, 600);
        glFinish();
    }
}

} // namespace

BENCHMARK(ReloadToTheFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(JumpAnywhere)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(ReadoutPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
