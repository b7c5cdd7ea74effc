// libFuzzer target for the script: any bytes load as a script file through
// the checking host (assets are looked at, never decoded), and the timeline
// then plays for a few frames whose times come from the input too, whether
// the load succeeded or not, so playback, fades and patterns are fuzzed as
// well. Input: the script text, then (after the last NUL byte, if any) up to
// 16 frame times of 2 bytes each. With FUZZ_LINT in the environment the
// checker's line warnings run on every line too (tools/fuzz.sh's "check"
// target): they cost about as much as the reading, so the reader alone is
// fuzzed faster without them.
// Nothing here touches the disk: the host's asset files are a fixed table in
// memory (some found, any other path missing), and its report goes to a
// stream that drops it. One Script serves every input and is cleared after
// each: building 1000 events and 64 blocks afresh costs more than most
// inputs take to run.
// Seeds: tests/fuzz/corpus/script.
#include "script/Script.h"
#include "scripttools/CheckingHost.h"
#include "scripttools/MemoryFileProbe.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// A stream whose writes are formatted and then dropped, without a system call.
std::FILE* Sink()
{
    static std::FILE* sink = [] {
        cookie_io_functions_t drop{};
        drop.write = [](void*, const char*, size_t size) { return static_cast<ssize_t>(size); };
        return fopencookie(nullptr, "w", drop);
    }();
    return sink;
}

// Files the host finds: each known kind, one of no known kind, and the
// paths the presentation seed names first; every other path is missing.
const MemoryFileProbe& Files()
{
    static const MemoryFileProbe files{
        "pic.png",
        "clip.avi",
        "song.ogg",
        "notes.txt",
        "data/png/particle.png",
        "data/avi/avi_lungs.avi",
        "data/music/nightdrive.ogg",
    };
    return files;
}

bool Lint()
{
    static const bool lint = std::getenv("FUZZ_LINT") != nullptr;
    return lint;
}

Script& Reused()
{
    static Script script;
    return script;
}

// The reused script's parameter blocks: they stay where they are for its
// whole life, so they are looked up once.
const std::array<const EffectParams*, Script::MaxScenes>& Blocks()
{
    static const auto blocks = [] {
        std::array<const EffectParams*, Script::MaxScenes> all{};
        for (int scene = 0; scene < Script::MaxScenes; ++scene)
            all[static_cast<size_t>(scene)] = Reused().Params(scene);
        return all;
    }();
    return blocks;
}

} // namespace

// Not instrumented for coverage: the loops here would be traced turn by turn
// (at a cost for every input) and tell the fuzzer nothing about the script.
extern "C" __attribute__((no_sanitize("coverage"))) int
LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // Up to the last NUL, or all of it.
    const void* lastNul = size > 0 ? memrchr(data, '\0', size) : nullptr;
    const size_t textSize =
        lastNul ? static_cast<size_t>(static_cast<const std::uint8_t*>(lastNul) - data) : size;
    const std::string_view text(reinterpret_cast<const char*>(data), textSize);

    Script& script = Reused();
    CheckingHost host("fuzz.txt", script, Sink(), Files());
    script.ReportWarnings(Lint());
    script.SetHost(&host);
    script.LoadText(text, nullptr);

    script.Start();
    const auto& blocks = Blocks();
    size_t at = textSize + 1;
    for (int frame = 0; frame < 16; ++frame) {
        unsigned dt = 16;
        if (at + 2 <= size) {
            dt = static_cast<unsigned>(data[at]) | static_cast<unsigned>(data[at + 1]) << 8;
            at += 2;
        }
        // Now and then a jump far ahead, as a long stall would make.
        script.Advance(frame == 15 ? dt * 65536u : dt);
        unsigned syncFlags = 0;
        for (const EffectParams* block : blocks)
            syncFlags |= block->flag[ParamsSyncFlag];
        if (syncFlags > 1)
            std::abort(); // a flag is 0 or 1
        if (script.IsFinished())
            break;
    }
    // Cleared here rather than before the next input, so that what this
    // input allocated is freed within it: libFuzzer's leak check counts
    // allocations and frees per input. (The script keeps the room of its
    // line buffers; an input that grows one is run again by that check,
    // and then frees all it allocates.)
    script.SetHost(nullptr);
    script.Clear();
    return 0;
}
