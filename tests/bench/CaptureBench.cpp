// The stages of a capture over the same 300 frames of the presentation (60
// frames a second), in frames per second: drawing alone, encoding alone
// (those frames, already in memory, through the capture's encoder
// settings), and the capture itself, where the two overlap (the read-back
// does not wait for the renderer; encoding runs on the writer's thread).
// Each over two stretches: the light intro (from bar 0) and the heavy main
// section (from bar 16).
// Also the fast-forward over the whole presentation. Run under Xvfb.
#include "display/PlatformMessageBox.h"
#include "encoding/PlatformVideoWriter.h"
#include "gl/GLWindow.h"
#include "helpers/TestContext.h"
#include "output/Capture.h"
#include "output/FrameReadback.h"
#include "show/Demo.h"
#include "show/Presentation.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned Fps = 60;
constexpr unsigned long Frames = 300;
// Where each stretch starts; the benchmarks' argument is an index here.
constexpr const char* Stretches[] = {"#0", "#16"};
constexpr int StretchCount = 2;

const char* StretchOf(const benchmark::State& state) { return Stretches[state.range(0)]; }

// CPU time of every thread of the process (the renderer's and the
// encoder's included), in seconds.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The frames a second, and the CPU milliseconds a frame took on all cores
// together: with the stages' wall times, what the machine's bound is made of.
void Report(benchmark::State& state, double frames, double cpuSeconds)
{
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000.0 / frames;
}

bool Window()
{
    static const bool made = [] {
        TestContext().boxes.SetBatchMode(true);
        if (TestContext().window.width > 0)
            return true; // another benchmark made it
        WindowSettings settings;
        settings.vsync = false;
        return TestContext().window.Create(settings);
    }();
    return made;
}

// A demo of the presentation brought to where a stretch starts.
struct Run {
    Demo demo{TestContext(), nullptr};
    Presentation fx;
    FrameSchedule schedule = FrameSchedule::Rate(Fps);
    unsigned long frame = 0;

    bool Start(const char* at, bool loadingScreen = true)
    {
        fx.AddTo(demo);
        demo.ShowLoading(loadingScreen);
        demo.SetSchedule(schedule);
        demo.SetBounds(at, "");
        if (demo.Init() != 0)
            return false;
        frame = demo.FramesSkipped();
        return true;
    }
    void Draw() { demo.Step(schedule.Step(frame++), Demo::StepDraw); }
};

// Each stretch's frames, as DrawingAlone read them back.
std::vector<std::vector<std::uint8_t>>& RecordedFrames(const benchmark::State& state)
{
    static std::vector<std::vector<std::uint8_t>> frames[StretchCount];
    return frames[state.range(0)];
}

void DrawingAlone(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        if (!run->Start(StretchOf(state)))
            return state.SkipWithError("the presentation does not load (build first)");
        state.ResumeTiming();
        const double cpuBefore = ProcessCpuSeconds();
        for (unsigned long i = 0; i < Frames; ++i) {
            run->Draw();
            glFinish();
        }
        cpu += ProcessCpuSeconds() - cpuBefore;
        state.PauseTiming();
        // Keep the frames for the encoder's turn.
        auto& frames = RecordedFrames(state);
        if (frames.empty()) {
            run = std::make_unique<Run>();
            run->Start(StretchOf(state));
            for (unsigned long i = 0; i < Frames; ++i) {
                run->Draw();
                frames.emplace_back(800 * 600 * 3);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, frames.back().data());
            }
        }
        run.reset();
        state.ResumeTiming();
    }
    Report(state, static_cast<double>(Frames) * state.iterations(), cpu);
}

VideoWriterSettings Settings()
{
    VideoWriterSettings settings;
    settings.fps = Fps;
    settings.encoderThreads = CaptureEncoderThreads(); // as the capture runs it
    return settings;
}

void EncodingAlone(benchmark::State& state)
{
    auto& frames = RecordedFrames(state);
    if (frames.empty())
        return state.SkipWithError("run DrawingAlone first (it records the frames)");
    const std::vector<std::int16_t> silence(44100 / Fps * 2, 0);
    const std::string path = "/tmp/demo-bench-encode.mp4";
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        std::string error;
        auto writer = PlatformOpenVideoWriter(path.c_str(), Settings(), error);
        if (!writer)
            return state.SkipWithError(error.c_str());
        for (const auto& pixels : frames) {
            PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size());
            PlatformWriteAudio(writer.get(), silence.data(), 44100 / Fps);
        }
        PlatformFinishVideoWriter(writer.get(), error);
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    std::remove(path.c_str());
    Report(state, static_cast<double>(frames.size()) * state.iterations(), cpu);
}

struct WriterSink {
    PlatformVideoWriter* writer;
    const std::vector<std::int16_t>* silence;
    static void Consume(const std::uint8_t* pixels, std::size_t size, void* user)
    {
        auto* sink = static_cast<WriterSink*>(user);
        PlatformWriteVideoFrame(sink->writer, pixels, size);
        PlatformWriteAudio(sink->writer, sink->silence->data(), 44100 / Fps);
    }
};

void Capture(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    const std::vector<std::int16_t> silence(44100 / Fps * 2, 0);
    const std::string path = "/tmp/demo-bench-capture.mp4";
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        if (!run->Start(StretchOf(state)))
            return state.SkipWithError("the presentation does not load (build first)");
        std::string error;
        auto writer = PlatformOpenVideoWriter(path.c_str(), Settings(), error);
        if (!writer)
            return state.SkipWithError(error.c_str());
        FrameReadback readback;
        readback.Start(800, 600);
        WriterSink sink{writer.get(), &silence};
        state.ResumeTiming();
        const double cpuBefore = ProcessCpuSeconds();
        for (unsigned long i = 0; i < Frames; ++i) {
            run->Draw();
            readback.Read(&WriterSink::Consume, &sink);
        }
        readback.Flush(&WriterSink::Consume, &sink);
        PlatformFinishVideoWriter(writer.get(), error);
        cpu += ProcessCpuSeconds() - cpuBefore;
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    Report(state, static_cast<double>(Frames) * state.iterations(), cpu);
}

// Init with and without a start at the end: the difference is the
// fast-forward over the whole presentation. Without the loading screen, Init
// is the start-up itself: everything read and made ready for the timeline's
// first frame, none of the screen's fades drawn.
void StartAt(benchmark::State& state, const char* at, bool loadingScreen = true)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    for (auto _ : state) {
        auto run = std::make_unique<Run>();
        if (!run->Start(at, loadingScreen))
            return state.SkipWithError("the presentation does not load (build first)");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}

void InitAtTheStart(benchmark::State& state) { StartAt(state, ""); }
void InitFastForwardedToTheEnd(benchmark::State& state) { StartAt(state, "#76"); }
void StartUp(benchmark::State& state) { StartAt(state, "", false); }

} // namespace

// Argument 0: the intro; 1: the main section.
BENCHMARK(DrawingAlone)
    ->DenseRange(0, StretchCount - 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(EncodingAlone)
    ->DenseRange(0, StretchCount - 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(Capture)
    ->DenseRange(0, StretchCount - 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(InitAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(InitFastForwardedToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);
