// Loading a 1000-line script, and one Advance over 1000 events.
#include "script/Script.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

std::string ThousandLines()
{
    std::string text = "Define SPEED=1.5\nDefinePattern 0 x...x.x.\n";
    // The two header lines and these 998 make the thousand. The kind of line goes by i % 4 and the
    // scene by i % 6: i = 5 gives "=250 Fade scene.5.dbl.2 from 0 to SPEED time #4", which also
    // makes the reader look up the defined name.
    for (int i = 0; i < 998; ++i) {
        const int scene = i % 6;
        switch (i % 4) {
        case 0:
            text +=
                "#" + std::to_string(i / 8) + ".1 Set scene." + std::to_string(scene) + ".RUN\n";
            break;
        case 1:
            text += "=" + std::to_string(i * 50) + " Fade scene." + std::to_string(scene) +
                    ".dbl.2 from 0 to SPEED time #4\n";
            break;
        case 2:
            text += "#" + std::to_string(i / 8) + ".2.5 Trig scene." + std::to_string(scene) +
                    ".bool.3\n";
            break;
        default:
            text += "=" + std::to_string(i * 40) + " Set scene." + std::to_string(scene) +
                    ".lng.1 " + std::to_string(i) + "\n";
        }
    }
    return text;
}

void LoadThousandLines(benchmark::State& state)
{
    const std::string text = ThousandLines();
    for (auto _ : state) {
        // A fresh script each turn, so building and destroying it is timed along with the reading.
        auto script = std::make_unique<Script>();
        benchmark::DoNotOptimize(script->LoadText(text, nullptr));
    }
}
BENCHMARK(LoadThousandLines)->Unit(benchmark::kMicrosecond);

// Every event a fade that runs for the whole benchmark: the dearest walk.
void AdvanceThousandFades(benchmark::State& state)
{
    std::string text = "DefinePattern 0 x.x.\n=0 UsePattern 0\nEnd =-1\n";
    for (int i = 0; i < 999; ++i)
        text += "=0 Fade scene." + std::to_string(i % 64) + ".dbl." + std::to_string(i % 10) +
                " from 0 to 1 time =4000000000\n";
    auto script = std::make_unique<Script>();
    // The 999 fades and one event from the header lines make 1000. After SkipWithError the timed
    // loop makes no turn, which is why no return is needed.
    if (!script->LoadText(text, nullptr) || script->EventCount() != 1000)
        state.SkipWithError("script did not load");
    // Each turn advances by 1, so the fades, 4000000000 long, stay unfinished for any realistic
    // number of turns.
    script->Start();
    for (auto _ : state)
        script->Advance(1);
}
BENCHMARK(AdvanceThousandFades)->Unit(benchmark::kMicrosecond);

} // namespace
