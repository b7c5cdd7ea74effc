// The stages of a capture over the same 300 frames of the presentation (from
// bar 16, 60 frames a second), in frames per second: drawing alone, encoding
// alone (those frames, already in memory, through the capture's encoder
// settings), and the capture itself, where the two overlap (the read-back
// does not wait for the renderer; encoding runs on the writer's thread).
// Also the fast-forward over the whole presentation. Run under Xvfb.
#include "gl/GLWindow.h"
#include "output/Capture.h"
#include "output/FrameReadback.h"
#include "platform/PlatformMessageBox.h"
#include "platform/PlatformVideoWriter.h"
#include "show/Demo.h"
#include "show/Globals.h"
#include "show/Presentation.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned Fps = 60;
constexpr unsigned long Frames = 300;

bool Window()
{
    static const bool made = [] {
        PlatformSetBatchMode(true);
        if (GetWindow().width > 0)
            return true; // another benchmark made it
        WindowSettings settings;
        settings.vsync = false;
        return GetWindow().Create(settings);
    }();
    return made;
}

// A demo of the presentation brought to bar 16.
struct Run {
    Demo demo{GetWindow(), nullptr};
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

std::vector<std::vector<std::uint8_t>>& RecordedFrames()
{
    static std::vector<std::vector<std::uint8_t>> frames;
    return frames;
}

void DrawingAlone(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        if (!run->Start("#16"))
            return state.SkipWithError("the presentation does not load (build first)");
        state.ResumeTiming();
        for (unsigned long i = 0; i < Frames; ++i) {
            run->Draw();
            glFinish();
        }
        state.PauseTiming();
        // Keep the frames for the encoder's turn.
        auto& frames = RecordedFrames();
        if (frames.empty()) {
            run = std::make_unique<Run>();
            run->Start("#16");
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
    state.counters["fps"] = benchmark::Counter(static_cast<double>(Frames) * state.iterations(),
                                               benchmark::Counter::kIsRate);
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
    auto& frames = RecordedFrames();
    if (frames.empty())
        return state.SkipWithError("run DrawingAlone first (it records the frames)");
    const std::vector<std::int16_t> silence(44100 / Fps * 2, 0);
    const std::string path = "/tmp/demo-bench-encode.mp4";
    for (auto _ : state) {
        std::string error;
        auto writer = PlatformOpenVideoWriter(path.c_str(), Settings(), error);
        if (!writer)
            return state.SkipWithError(error.c_str());
        for (const auto& pixels : frames) {
            PlatformWriteVideoFrame(writer.get(), pixels.data());
            PlatformWriteAudio(writer.get(), silence.data(), 44100 / Fps);
        }
        PlatformFinishVideoWriter(writer.get(), error);
    }
    std::remove(path.c_str());
    state.counters["fps"] = benchmark::Counter(
        static_cast<double>(frames.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

struct WriterSink {
    PlatformVideoWriter* writer;
    const std::vector<std::int16_t>* silence;
    static void Consume(const std::uint8_t* pixels, void* user)
    {
        auto* sink = static_cast<WriterSink*>(user);
        PlatformWriteVideoFrame(sink->writer, pixels);
        PlatformWriteAudio(sink->writer, sink->silence->data(), 44100 / Fps);
    }
};

void Capture(benchmark::State& state)
{
    if (!Window())
        return state.SkipWithError("no window (run under xvfb-run)");
    const std::vector<std::int16_t> silence(44100 / Fps * 2, 0);
    const std::string path = "/tmp/demo-bench-capture.mp4";
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        if (!run->Start("#16"))
            return state.SkipWithError("the presentation does not load (build first)");
        std::string error;
        auto writer = PlatformOpenVideoWriter(path.c_str(), Settings(), error);
        if (!writer)
            return state.SkipWithError(error.c_str());
        FrameReadback readback;
        readback.Start(800, 600);
        WriterSink sink{writer.get(), &silence};
        state.ResumeTiming();
        for (unsigned long i = 0; i < Frames; ++i) {
            run->Draw();
            readback.Read(&WriterSink::Consume, &sink);
        }
        readback.Flush(&WriterSink::Consume, &sink);
        PlatformFinishVideoWriter(writer.get(), error);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(Frames) * state.iterations(),
                                               benchmark::Counter::kIsRate);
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

BENCHMARK(DrawingAlone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(EncodingAlone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(Capture)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(InitAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(InitFastForwardedToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);
