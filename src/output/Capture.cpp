// The capture run.
#include "output/Capture.h"
#include "platform/MediaDefaults.h"

#include "decoding/PlatformAudioDecode.h"
#include "display/PlatformClock.h"
#include "display/PlatformMessageBox.h"
#include "display/PlatformWindow.h"
#include "encoding/PlatformVideoWriter.h"
#include "gl/GLWindow.h"
#include "output/FrameReadback.h"
#include "platform/PlatformProject.h"
#include "platform/PlatformTerminal.h"
#include "show/Demo.h"
#include "show/Presentation.h"
#include "show/RunContext.h"
#include "show/RunLoop.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int AudioRate = MusicSampleRate;
constexpr int AudioChannels = MusicChannels;

// Progress on stderr: a line kept up to date on a terminal, a line every
// tenth otherwise.
class Progress {
public:
    explicit Progress(unsigned long total) : total(total), terminal(PlatformStderrIsTerminal())
    {
        started = PlatformTicks();
    }

    void Frame(unsigned long written)
    {
        const unsigned now = PlatformTicks();
        const unsigned long tenth = total ? written * 10 / total : 10;
        if (terminal ? now - shown < 250 && written != total : tenth == lastTenth)
            return;
        shown = now;
        lastTenth = tenth;
        const double seconds = (now - started) / 1000.0;
        const double fps = seconds > 0 ? written / seconds : 0.0;
        const long left = fps > 0 ? static_cast<long>((total - written) / fps + 0.5) : 0;
        std::fprintf(stderr, "%scapture: %3lu%%  frame %lu of %lu  %.1f fps  %ld:%02ld left%s",
                     terminal ? "\r" : "", total ? written * 100 / total : 100, written, total, fps,
                     left / 60, left % 60, terminal ? "" : "\n");
        std::fflush(stderr);
    }

    void Done()
    {
        if (terminal)
            std::fputc('\n', stderr);
    }

    double Seconds() const { return (PlatformTicks() - started) / 1000.0; }

private:
    unsigned long total;
    bool terminal;
    unsigned started = 0;
    unsigned shown = 0;
    unsigned long lastTenth = 0;
};

// Drives the demo over the capture's schedule; what a frame drew is read
// back and written when the loop presents it.
class CaptureRun final : public Application, public LoopHost {
public:
    CaptureRun(Demo& demo, GLWindow& window, PlatformVideoWriter* writer, unsigned fps)
        : demo(demo), window(window), windowHost(window), writer(writer),
          schedule(FrameSchedule::Rate(fps)), fps(fps)
    {
    }

    int Init() override
    {
        demo.SetSchedule(schedule);
        if (demo.Init() != 0)
            return 1;
        frame = demo.FramesSkipped();
        // The frames whose time is before the end, and the music under them.
        unsigned long long at = demo.Timeline().Now();
        const unsigned long long end = demo.EndBound();
        firstTime = static_cast<unsigned>(at + schedule.Step(frame));
        for (unsigned long k = frame; at + schedule.Step(k) < end; ++k) {
            at += schedule.Step(k);
            ++total;
        }
        const unsigned long long samples = total * AudioRate / fps;
        std::string error;
        const std::string& music = demo.Host().MusicPath();
        const unsigned lengthMs =
            static_cast<unsigned>((samples * 1000 + AudioRate - 1) / AudioRate);
        if (music.empty())
            audio.assign(static_cast<size_t>(samples) * AudioChannels, 0);
        else if (!PlatformDecodeAudio(demo.Project().In(music.c_str()).c_str(), firstTime, lengthMs,
                                      AudioRate, AudioChannels, audio, error))
            std::fprintf(stderr, "demo: %s; the video gets silence instead\n", error.c_str());
        audio.resize(static_cast<size_t>(samples) * AudioChannels, 0);
        readback.Start(window.width, window.height);
        progress = std::make_unique<Progress>(total);
        return 0;
    }

    int Frame() override
    {
        // After a failure no frame drawn could reach the video.
        if (failed)
            return FrameStop;
        if (drawn >= total)
            return FrameFinished;
        demo.Step(schedule.Step(frame), Demo::StepDraw);
        ++frame;
        ++drawn;
        drew = true;
        return FrameContinue;
    }

    int Shutdown() override
    {
        readback.Flush(&Consume, this);
        if (progress)
            progress->Done();
        return demo.Shutdown();
    }

    bool TakeMessage(Message& message) override { return windowHost.TakeMessage(message); }
    void PostQuit() override { windowHost.PostQuit(); }
    void Present() override
    {
        if (!drew)
            return;
        drew = false;
        readback.Read(&Consume, this);
    }

    unsigned long Written() const { return written; }
    bool FrameMissing() const { return missing; }
    double Seconds() const { return progress ? progress->Seconds() : 0.0; }

private:
    static void Consume(const std::uint8_t* pixels, std::size_t size, void* user)
    {
        static_cast<CaptureRun*>(user)->Write(pixels, size);
    }

    // Video frame j gets the music's samples from j * rate / fps on.
    void Write(const std::uint8_t* pixels, std::size_t size)
    {
        if (failed)
            return;
        if (!pixels) {
            // A video with a frame left out would run short, its sound out
            // of step from there on.
            std::fprintf(stderr, "demo: frame %lu could not be read back from the driver\n",
                         written + 1);
            missing = true;
            failed = true;
            return;
        }
        const unsigned long long from = written * AudioRate / fps;
        const unsigned long long to = (written + 1) * AudioRate / fps;
        if (!PlatformWriteVideoFrame(writer, pixels, size) ||
            !PlatformWriteAudio(writer, audio.data() + from * AudioChannels,
                                static_cast<int>(to - from))) {
            failed = true;
            return;
        }
        ++written;
        progress->Frame(written);
    }

    Demo& demo;
    GLWindow& window;
    WindowLoopHost windowHost;
    PlatformVideoWriter* writer;
    FrameSchedule schedule;
    unsigned fps;
    FrameReadback readback;
    std::vector<std::int16_t> audio;
    std::unique_ptr<Progress> progress;
    unsigned long frame = 0;
    unsigned long total = 0;
    unsigned long written = 0;
    unsigned long drawn = 0;
    unsigned firstTime = 0;
    bool drew = false;
    bool missing = false; // a frame the driver did not hand back
    bool failed = false;  // that, or the writer failed: nothing more is written
};

} // namespace

// Fixed at a core each, a light stretch left a core idle while the encoder
// lagged; the renderer takes every core by itself.
int CaptureEncoderThreads()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int RunCapture(const CaptureRequest& request)
{
    if (request.fps < MinCaptureFps || request.fps > MaxCaptureFps) {
        std::fprintf(stderr, "demo: --fps must be from %u to %u, not %u\n", MinCaptureFps,
                     MaxCaptureFps, request.fps);
        return 1;
    }
    // Everything the run shares, gone when it returns: the window and its
    // GL context after the writer.
    RunContext context;
    context.project = request.project;
    context.boxes.SetBatchMode(true);
    if (request.headless || !PlatformHasDisplay())
        PlatformUseHeadless();

    WindowSettings settings;
    settings.vsync = false;
    settings.width = request.width;
    settings.height = request.height;
    VideoWriterSettings video;
    video.width = settings.width;
    video.height = settings.height;
    video.fps = static_cast<int>(request.fps);
    video.audioRate = AudioRate;
    video.audioChannels = AudioChannels;
    video.encoderThreads = CaptureEncoderThreads();
    std::string error;
    PlatformVideoWriterHandle writer = PlatformOpenVideoWriter(request.path.c_str(), video, error);
    if (!writer) {
        std::fprintf(stderr, "demo: %s\n", error.c_str());
        return 1;
    }
    if (!context.window.Create(settings)) {
        std::fprintf(stderr, "demo: cannot open an %dx%d OpenGL context: %s\n", settings.width,
                     settings.height, PlatformLastError());
        return 1; // the writer goes and takes its file with it
    }

    int code;
    unsigned long written = 0;
    double seconds = 0.0;
    bool missing = false;
    {
        Demo demo(context, nullptr, request.scriptPath.c_str());
        Presentation effects;
        effects.AddTo(demo);
        demo.SetBounds(request.start, request.end);
        demo.ShowLoading(false); // never in the video: no time spent drawing it
        CaptureRun run(demo, context.window, writer.get(), request.fps);
        code = RunApplication(run, context, EndOnEscape, run);
        if (const char* text = RunResultMessage(code))
            context.ShowError(text);
        written = run.Written();
        seconds = run.Seconds();
        missing = run.FrameMissing();
    }
    if (code == RunInitFailed)
        return 1; // no frame: the writer deletes its file
    // Finishing puts the video under its name, so only a whole video of a
    // run that went well is finished; the writer deletes any other, and a
    // file already there stays. A stop asked for (Escape, Ctrl-C) went well.
    if (missing || code == RunShutdownFailed || code == RunFrameError) {
        std::fprintf(stderr, "demo: %s was not written\n", request.path.c_str());
        return 1;
    }
    if (written == 0) {
        // An empty video is no reason to replace one already there.
        std::fprintf(stderr, "capture: stopped before the first frame: %s was not written\n",
                     request.path.c_str());
        return 0;
    }
    if (!PlatformFinishVideoWriter(writer.get(), error)) {
        std::fprintf(stderr, "demo: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "capture: wrote %s: %lu frames (%.2f s at %u fps) in %.1f s%s\n",
                 request.path.c_str(), written, written / static_cast<double>(request.fps),
                 request.fps, seconds, code == RunFinished ? "" : ", stopped early");
    return 0;
}
