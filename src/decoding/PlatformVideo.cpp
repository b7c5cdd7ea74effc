// FFmpeg behind frame-indexed access. Frames in order are decoded one after
// the other; any other frame is reached by seeking back to a key frame and
// decoding forward to it. Every call runs against a deadline, checked on each
// read and each packet, so that no broken clip holds the show.
#include "decoding/PlatformVideo.h"
#include "platform/PlatformRaceCheck.h"

#include "decoding/PlatformFFmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Opening reads a header and decodes a frame or two; a frame in the middle
// may need a run from the key frame before it. Healthy clips take a small
// part of these. The fuzzing build keeps one input within a second in all.
#ifdef DEMO_FUZZING
constexpr Clock::duration OpenBudget = std::chrono::milliseconds(250);
constexpr Clock::duration FrameBudget = std::chrono::milliseconds(80);
#else
constexpr Clock::duration OpenBudget = std::chrono::seconds(2);
constexpr Clock::duration FrameBudget = std::chrono::seconds(1);
#endif

// How much of a clip is read to learn its streams (both are FFmpeg's own
// limits, set lower than its defaults): enough for any header.
constexpr std::int64_t ProbeBytes = 1 << 20;
constexpr std::int64_t AnalyzeMicroseconds = 1000000;

constexpr int MemoryBufferBytes = 4096;

} // namespace

struct PlatformVideo {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    int side = 0;
    AVRational frameDuration{1, 25}; // in seconds
    int nextFrame = 0;               // the frame the decoder gives next without seeking
    Clock::time_point deadline;
    // A clip read from memory: its bytes and where the next read starts.
    AVIOContext* memory = nullptr;
    std::vector<std::uint8_t> bytes;
    std::int64_t readAt = 0;

    PlatformVideo() = default;
    PlatformVideo(const PlatformVideo&) = delete;
    PlatformVideo& operator=(const PlatformVideo&) = delete;
    ~PlatformVideo()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format); // leaves a custom reader open
        if (memory) {
            av_freep(&memory->buffer); // FFmpeg may have replaced the one given
            avio_context_free(&memory);
        }
    }
    bool PastDeadline() const { return Clock::now() > deadline; }
};

void PlatformVideoCloser::operator()(PlatformVideo* video) const
{
    std::default_delete<PlatformVideo>()(video);
}

namespace {

int Interrupted(void* video) { return static_cast<PlatformVideo*>(video)->PastDeadline(); }

int ReadMemory(void* opaque, std::uint8_t* buffer, int size)
{
    PlatformVideo& video = *static_cast<PlatformVideo*>(opaque);
    if (video.PastDeadline())
        return AVERROR_EXIT;
    const std::int64_t left = static_cast<std::int64_t>(video.bytes.size()) - video.readAt;
    if (left <= 0)
        return AVERROR_EOF;
    const int count = left < size ? static_cast<int>(left) : size;
    std::memcpy(buffer, video.bytes.data() + video.readAt, static_cast<size_t>(count));
    video.readAt += count;
    return count;
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence)
{
    PlatformVideo& video = *static_cast<PlatformVideo*>(opaque);
    const auto size = static_cast<std::int64_t>(video.bytes.size());
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return size;
    std::int64_t from = 0;
    if (whence == SEEK_CUR)
        from = video.readAt;
    else if (whence == SEEK_END)
        from = size;
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // Compared so, offset never overflows whatever a demuxer asks.
    if (offset < -from || offset > size - from)
        return AVERROR(EINVAL);
    video.readAt = from + offset;
    return video.readAt;
}

VideoOpenResult Fail(VideoInfo& info, VideoOpenResult result, std::string error)
{
    info = VideoInfo{};
    info.error = std::move(error);
    return result;
}

int64_t FrameToTimestamp(const PlatformVideo& video, int index)
{
    const AVRational timeBase = video.format->streams[video.stream]->time_base;
    return av_rescale_q(index, video.frameDuration, timeBase);
}

// A broken clip's timestamps may be anywhere in 64 bits: the difference
// saturates instead of overflowing, and the frame stays one short of the top
// of the int range, so that the frame after it can still be counted.
int TimestampToFrame(const PlatformVideo& video, int64_t timestamp)
{
    const AVRational timeBase = video.format->streams[video.stream]->time_base;
    const AVStream* stream = video.format->streams[video.stream];
    const int64_t start = stream->start_time;
    if (start != AV_NOPTS_VALUE && __builtin_sub_overflow(timestamp, start, &timestamp))
        timestamp = start < 0 ? INT64_MAX : INT64_MIN;
    const int64_t frame =
        av_rescale_q_rnd(timestamp, timeBase, video.frameDuration,
                         static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    return static_cast<int>(std::clamp<int64_t>(frame, INT_MIN, INT_MAX - 1));
}

// Decodes the next picture into video.frame; false at the end or on error.
bool DecodeNext(PlatformVideo& video)
{
    for (;;) {
        if (video.PastDeadline())
            return false;
        const int received = avcodec_receive_frame(video.codec, video.frame);
        if (received == 0)
            return true;
        if (received != AVERROR(EAGAIN))
            return false;
        const int read = av_read_frame(video.format, video.packet);
        if (read < 0) {
            avcodec_send_packet(video.codec, nullptr); // drain what is buffered
            continue;
        }
        if (video.packet->stream_index == video.stream)
            avcodec_send_packet(video.codec, video.packet);
        av_packet_unref(video.packet);
    }
}

bool Scale(PlatformVideo& video, std::uint8_t* pixels, VideoPixelLayout layout)
{
    const AVFrame* f = video.frame;
    const bool rgba = layout == VideoRgba;
    video.scaler = sws_getCachedContext(video.scaler, f->width, f->height,
                                        static_cast<AVPixelFormat>(f->format), video.side,
                                        video.side, rgba ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!video.scaler)
        return false;
    // Pictures are kept bottom row first, as GL takes them: the scaler
    // writes the top row last, walking up from the bottom one.
    const int stride = video.side * (rgba ? 4 : 3);
    std::uint8_t* planes[4] = {pixels + static_cast<size_t>(video.side - 1) * stride, nullptr,
                               nullptr, nullptr};
    int strides[4] = {-stride, 0, 0, 0};
    sws_scale(video.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    // A clip's picture is handed between threads (decoded ahead, shown).
    RaceCheckWrite(pixels, static_cast<size_t>(video.side) * stride);
    return true;
}

// Opens what video->format reads: the file at path, or the custom reader
// already in place when path is null.
VideoOpenResult Open(std::unique_ptr<PlatformVideo> video, const char* path,
                     PlatformVideoHandle& out, VideoInfo& info)
{
    video->deadline = Clock::now() + OpenBudget;
    AVFormatContext* format = video->format;
    format->interrupt_callback = AVIOInterruptCB{Interrupted, video.get()};
    format->probesize = ProbeBytes;
    format->max_analyze_duration = AnalyzeMicroseconds;
    // Formats such as playlists open further files by name. A clip in memory
    // has no place of its own to name them from, and may not reach into the
    // file system or the network: it gets no protocol at all. (The formats
    // pass the list on to what they open in turn.)
    AVDictionary* options = nullptr;
    if (!path)
        av_dict_set(&options, "protocol_whitelist", "", 0);
    const int opened = avformat_open_input(&video->format, path, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) // the context is gone with it
        return Fail(info, VideoNoStream, "cannot open: " + PlatformFFmpegErrorText(opened));

    // The decoders that learn the streams refuse pictures beyond the limit
    // before they allocate them; so does the one kept below. A refused
    // picture leaves its stream without a size, so the size the container's
    // header states is kept for the check.
    constexpr std::int64_t maxPixels = static_cast<std::int64_t>(VideoMaxSide) * VideoMaxSide;
    std::vector<AVDictionary*> streamOptions(video->format->nb_streams, nullptr);
    std::vector<std::pair<int, int>> headerSizes;
    for (unsigned i = 0; i < video->format->nb_streams; ++i) {
        av_dict_set_int(&streamOptions[i], "max_pixels", maxPixels, 0);
        const AVCodecParameters* header = video->format->streams[i]->codecpar;
        headerSizes.emplace_back(header->width, header->height);
    }
    const int found = avformat_find_stream_info(video->format, streamOptions.data());
    for (AVDictionary*& o : streamOptions)
        av_dict_free(&o);
    if (found < 0)
        return Fail(info, VideoNoStream,
                    "no stream information: " + PlatformFFmpegErrorText(found));
    const AVCodec* decoder = nullptr;
    video->stream = av_find_best_stream(video->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (video->stream < 0)
        return Fail(info, VideoNoStream, "no video stream");
    AVStream* stream = video->format->streams[video->stream];
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    const auto stated = static_cast<size_t>(video->stream) < headerSizes.size()
                            ? headerSizes[static_cast<size_t>(video->stream)]
                            : std::pair<int, int>(0, 0);
    if (std::max(info.width, stated.first) > VideoMaxSide ||
        std::max(info.height, stated.second) > VideoMaxSide) {
        return Fail(info, VideoNoStream,
                    "too large: " + std::to_string(std::max(info.width, stated.first)) + " x " +
                        std::to_string(std::max(info.height, stated.second)) + " (at most " +
                        std::to_string(VideoMaxSide) + " x " + std::to_string(VideoMaxSide) + ")");
    }

    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = AVRational{25, 1};
    video->frameDuration = av_inv_q(rate);
    int64_t frames = stream->nb_frames;
    if (frames <= 0 && stream->duration != AV_NOPTS_VALUE)
        frames = av_rescale_q(stream->duration, stream->time_base, video->frameDuration);
    if (frames <= 0 && video->format->duration != AV_NOPTS_VALUE)
        frames = av_rescale_q(video->format->duration, AV_TIME_BASE_Q, video->frameDuration);
    if (frames > VideoMaxFrames) {
        return Fail(info, VideoNoStream,
                    "too many frames: " + std::to_string(frames) + " (at most " +
                        std::to_string(VideoMaxFrames) + ")");
    }
    info.frameCount = frames > 0 ? static_cast<int>(frames) : 0; // 0: not known
    info.durationMs = info.frameCount * av_q2d(video->frameDuration) * 1000.0;

    if (!decoder) {
        return Fail(info, VideoNoDecoder,
                    std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id));
    }
    video->codec = avcodec_alloc_context3(decoder);
    if (!video->codec)
        return Fail(info, VideoNoDecoder, "out of memory");
    int ready = avcodec_parameters_to_context(video->codec, stream->codecpar);
    video->codec->max_pixels = maxPixels;
    // One picture at a time, asked for by one thread: decoder threads would
    // each hold pictures of their own and buy nothing here.
    video->codec->thread_count = 1;
    if (ready >= 0)
        ready = avcodec_open2(video->codec, decoder, nullptr);
    if (ready < 0)
        return Fail(info, VideoNoDecoder,
                    "cannot start the decoder: " + PlatformFFmpegErrorText(ready));
    video->packet = av_packet_alloc();
    video->frame = av_frame_alloc();
    if (!video->packet || !video->frame)
        return Fail(info, VideoNoDecoder, "out of memory");
    out.reset(video.release());
    return VideoOpened;
}

std::unique_ptr<PlatformVideo> NewVideo(int side)
{
    assert(side > 0 && "a video's pictures need a side of at least one pixel");
    av_log_set_level(AV_LOG_QUIET);
    auto video = std::make_unique<PlatformVideo>();
    video->side = side;
    video->format = avformat_alloc_context();
    return video;
}

} // namespace

VideoOpenResult PlatformOpenVideo(const char* path, int side, PlatformVideoHandle& out,
                                  VideoInfo& info)
{
    out.reset();
    info = VideoInfo{};
    auto video = NewVideo(side);
    if (!video->format)
        return Fail(info, VideoNoStream, "out of memory");
    return Open(std::move(video), path, out, info);
}

VideoOpenResult PlatformOpenVideoMemory(const std::uint8_t* data, size_t size, int side,
                                        PlatformVideoHandle& out, VideoInfo& info)
{
    out.reset();
    info = VideoInfo{};
    auto video = NewVideo(side);
    if (!video->format)
        return Fail(info, VideoNoStream, "out of memory");
    video->bytes.assign(data, data + size);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(MemoryBufferBytes));
    if (buffer)
        video->memory = avio_alloc_context(buffer, MemoryBufferBytes, 0, video.get(), ReadMemory,
                                           nullptr, SeekMemory);
    if (!video->memory) {
        av_free(buffer);
        return Fail(info, VideoNoStream, "out of memory");
    }
    video->format->pb = video->memory;
    return Open(std::move(video), nullptr, out, info);
}

bool PlatformDecodeFrame(PlatformVideo* video, int index, std::uint8_t* pixels,
                         VideoPixelLayout layout)
{
    if (!video || index < 0)
        return false;
    video->deadline = Clock::now() + FrameBudget;
    if (index != video->nextFrame) {
        const int64_t target = FrameToTimestamp(*video, index);
        if (av_seek_frame(video->format, video->stream, target, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        avcodec_flush_buffers(video->codec);
        video->nextFrame = -1; // not known until a frame comes out
    }
    for (;;) {
        if (!DecodeNext(*video))
            return false;
        int got = video->nextFrame;
        if (got < 0) {
            const int64_t ts = video->frame->best_effort_timestamp;
            got = ts == AV_NOPTS_VALUE ? index : TimestampToFrame(*video, ts);
        }
        video->nextFrame = got + 1;
        if (got >= index)
            return Scale(*video, pixels, layout);
    }
}
