// The writer: the file and its muxer, with a picture track that encodes on a
// thread of its own and a sound track that encodes on the caller's thread.
// Here the file is made under its partial name, completed and moved to its
// own, or deleted when it was not completed.
#include "encoding/PlatformVideoWriter.h"

#include "encoding/PlatformAudioTrack.h"
#include "encoding/PlatformVideoMux.h"
#include "encoding/PlatformVideoTrack.h"
#include "platform/PlatformPartialFile.h"
#include "platform/PlatformPath.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cassert>
#include <cctype>

namespace {

// The muxer's name for the container the file name asks for, or null.
const char* Container(const std::string& path, std::string& error)
{
    const size_t dot = PathExtensionDot(path);
    if (dot == std::string::npos) {
        error = path + " names no video container (use .mp4, .mkv or .mov)";
        return nullptr;
    }
    std::string extension = path.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".mp4")
        return "mp4";
    if (extension == ".mkv")
        return "matroska";
    if (extension == ".mov")
        return "mov";
    error = "unknown video container " + path.substr(dot) + " (use .mp4, .mkv or .mov)";
    return nullptr;
}

bool CheckSettings(const VideoWriterSettings& s, std::string& error)
{
    if (s.width <= 0 || s.height <= 0 || s.width % 2 != 0 || s.height % 2 != 0) {
        error = "cannot make a " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                " video: width and height must be even and positive";
        return false;
    }
    if (s.fps < MinVideoFps || s.fps > MaxVideoFps) {
        error = "cannot make a video at " + std::to_string(s.fps) + " frames per second (" +
                std::to_string(MinVideoFps) + ".." + std::to_string(MaxVideoFps) + ")";
        return false;
    }
    if (s.audioChannels < 1 || s.audioChannels > 8) {
        error = "cannot make a video with " + std::to_string(s.audioChannels) +
                " sound channels (1..8)";
        return false;
    }
    return true;
}

} // namespace

// The members go in reverse order: the picture track's thread stops before
// anything it uses, the muxer closes the file before it is deleted.
struct PlatformVideoWriter {
    explicit PlatformVideoWriter(const char* path) : file(path) {}
    PlatformPartialFile file;
    PlatformVideoMux mux;
    PlatformAudioTrack audio{mux};
    PlatformVideoTrack video{mux};
    bool finished = false; // Finish was called: nothing else may be
};

void PlatformVideoWriterCloser::operator()(PlatformVideoWriter* writer) const
{
    std::default_delete<PlatformVideoWriter>()(writer);
}

PlatformVideoWriterHandle
PlatformOpenVideoWriter(const char* path, const VideoWriterSettings& settings, std::string& error)
{
    assert(path && "PlatformOpenVideoWriter needs a file name");
    error.clear();
    av_log_set_level(AV_LOG_QUIET);
    PlatformVideoWriterHandle writer(new PlatformVideoWriter(path));
    PlatformVideoWriter& w = *writer;
    PlatformVideoMux& mux = w.mux;
    mux.path = path;
    const char* container = Container(mux.path, error);
    if (!container || !CheckSettings(settings, error))
        return nullptr;
    const char* partial = w.file.Path().c_str();
    AVFormatContext* format = nullptr;
    const int made = avformat_alloc_output_context2(&format, nullptr, container, partial);
    mux.format.reset(format);
    if (made < 0 || !mux.format) {
        error = "cannot set up the " + std::string(container) + " container for " + mux.path;
        return nullptr;
    }
    if (!w.video.Open(settings, error) || !w.audio.Open(settings, error))
        return nullptr;
    if (!w.video.AddStream() || !w.audio.AddStream()) {
        error = "cannot set up the " + std::string(container) + " container for " + mux.path;
        return nullptr;
    }

    // A file the partial one could never replace is refused before any frame.
    std::string reason;
    if (!w.file.CanReplace(reason)) {
        error = "cannot write " + mux.path + ": " + reason;
        return nullptr;
    }
    const int created = avio_open(&mux.format->pb, partial, AVIO_FLAG_WRITE);
    if (created < 0) {
        error = "cannot write " + mux.path + ": " + PlatformFFmpegErrorText(created);
        return nullptr;
    }
    w.file.Hold();
    const int started = avformat_write_header(mux.format.get(), nullptr);
    if (started < 0) {
        error = "cannot write " + mux.path + ": " + PlatformFFmpegErrorText(started);
        return nullptr;
    }
    w.video.Start();
    return writer;
}

bool PlatformWriteVideoFrame(PlatformVideoWriter* writer, const std::uint8_t* pixels,
                             std::size_t size)
{
    assert(writer && !writer->finished && "write frames between Open and Finish");
    const std::size_t frameBytes =
        static_cast<std::size_t>(writer->video.Width()) * writer->video.Height() * 3;
    if (!pixels || size != frameBytes) {
        writer->mux.Fail("a frame of " + std::to_string(size) + " bytes for " + writer->mux.path +
                         ", whose " + std::to_string(writer->video.Width()) + "x" +
                         std::to_string(writer->video.Height()) + " frames hold " +
                         std::to_string(frameBytes));
        return false;
    }
    return writer->video.Give(pixels);
}

bool PlatformWriteAudio(PlatformVideoWriter* writer, const std::int16_t* samples, int sampleFrames)
{
    assert(writer && !writer->finished && "write sound between Open and Finish");
    assert(sampleFrames >= 0 && "a negative number of sample frames");
    return writer->audio.Append(samples, sampleFrames);
}

bool PlatformFinishVideoWriter(PlatformVideoWriter* writer, std::string& error)
{
    assert(writer && !writer->finished && "finish a writer once");
    PlatformVideoWriter& w = *writer;
    PlatformVideoMux& mux = w.mux;
    w.finished = true;
    w.video.Stop(false);
    // This thread alone from here on. The order fixes how the muxer
    // interleaves the last packets: the sound's, then the pictures'.
    w.audio.Flush();
    if (!mux.Failed())
        w.video.Drain();
    if (!mux.Failed()) {
        const int ended = av_write_trailer(mux.format.get());
        if (ended < 0)
            mux.Fail("cannot write " + mux.path + ": " + PlatformFFmpegErrorText(ended));
    }
    const int closed = avio_closep(&mux.format->pb);
    if (closed < 0)
        mux.Fail("cannot write " + mux.path + ": " + PlatformFFmpegErrorText(closed));
    std::string reason;
    if (!mux.Failed() && !w.file.Place(reason))
        mux.Fail("cannot write " + mux.path + ": " + reason);
    if (mux.Failed()) {
        error = mux.failure;
        return false; // destroying the writer deletes the partial file
    }
    error.clear();
    return true;
}
