// libFuzzer target for the script: any bytes load as a script file through
// the checking host (assets are looked at, never decoded), and the timeline
// then plays for a few frames whose times come from the input too, whether
// the load succeeded or not, so playback, fades and patterns are fuzzed as
// well. Input: the script text, then (after the last NUL byte, if any) up to
// 16 frame times of 2 bytes each.
// Seeds: tests/fuzz/corpus/script.
#include "script/Script.h"
#include "scripttools/CheckingHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::FILE* Sink()
{
    static std::FILE* sink = std::fopen("/dev/null", "w");
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    size_t textSize = size;
    while (textSize > 0 && bytes[textSize - 1] != '\0')
        --textSize;
    textSize = textSize > 0 ? textSize - 1 : size; // up to the last NUL, or all of it
    const std::string text(bytes, textSize);

    auto script = std::make_unique<Script>();
    CheckingHost host("fuzz.txt", *script, Sink());
    script->SetHost(&host);
    script->LoadText(text, nullptr);

    script->Start();
    size_t at = textSize + 1;
    for (int frame = 0; frame < 16; ++frame) {
        unsigned dt = 16;
        if (at + 2 <= size) {
            dt = static_cast<unsigned>(data[at]) | static_cast<unsigned>(data[at + 1]) << 8;
            at += 2;
        }
        // Now and then a jump far ahead, as a long stall would make.
        script->Advance(frame == 15 ? dt * 65536u : dt);
        for (int scene = 0; scene < Script::MaxScenes; ++scene) {
            const EffectParams* block = script->Params(scene);
            if (block->flag[ParamsSyncFlag] > 1)
                std::abort(); // a flag is 0 or 1
        }
        if (script->IsFinished())
            break;
    }
    return 0;
}
