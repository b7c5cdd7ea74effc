// FFmpeg behind frame-indexed access. Frames in order are decoded one after
// the other; any other frame is reached by seeking back to a key frame and
// decoding forward to it.
#include "platform/PlatformVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <vector>

// One open file with its decoder and the position it has reached. Every pointer starts null and
// the destructor's calls accept null, so a half-built object can be dropped at any step of
// PlatformOpenVideo.
struct PlatformVideo {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Made by Scale on the first picture and kept for the following ones.
    SwsContext* scaler = nullptr;
    int stream = -1;
    int side = 0;
    AVRational frameDuration{1, 25}; // in seconds
    int nextFrame = 0;               // the frame the decoder gives next without seeking
    // One side x side RGB picture, which Scale fills before it turns the rows over.
    std::vector<std::uint8_t> topDown;

    PlatformVideo() = default;
    PlatformVideo(const PlatformVideo&) = delete;
    PlatformVideo& operator=(const PlatformVideo&) = delete;
    ~PlatformVideo()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// Defined here because deleting needs the complete type, which the header only declares.
void PlatformVideoCloser::operator()(PlatformVideo* video) const
{
    std::default_delete<PlatformVideo>()(video);
}

namespace {

int64_t FrameToTimestamp(const PlatformVideo& video, int index)
{
    const AVRational timeBase = video.format->streams[video.stream]->time_base;
    return av_rescale_q(index, video.frameDuration, timeBase);
}

int TimestampToFrame(const PlatformVideo& video, int64_t timestamp)
{
    const AVRational timeBase = video.format->streams[video.stream]->time_base;
    const AVStream* stream = video.format->streams[video.stream];
    if (stream->start_time != AV_NOPTS_VALUE)
        timestamp -= stream->start_time;
    // Rounds to the nearest frame because containers store rounded times. At 30 frames a second
    // with a time base of 1/1000, frame 1 is stamped 33, which is 0.99 of a frame; rounding down
    // would call it frame 0.
    return static_cast<int>(
        av_rescale_q_rnd(timestamp, timeBase, video.frameDuration,
                         static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX)));
}

// Decodes the next picture into video.frame; false at the end or on error.
bool DecodeNext(PlatformVideo& video)
{
    for (;;) {
        // The decoder is asked for a picture before it is fed, as one packet may yield none or
        // several. EAGAIN means it needs more input; any other error, the end of the stream
        // included, stops the loop.
        const int received = avcodec_receive_frame(video.codec, video.frame);
        if (received == 0)
            return true;
        if (received != AVERROR(EAGAIN))
            return false;
        const int read = av_read_frame(video.format, video.packet);
        if (read < 0) {
            // After this the decoder gives out its delayed pictures and then reports the end,
            // which is what ends the loop.
            avcodec_send_packet(video.codec, nullptr); // drain what is buffered
            continue;
        }
        if (video.packet->stream_index == video.stream)
            avcodec_send_packet(video.codec, video.packet);
        // Packets of other streams are dropped here too; each packet must be released before the
        // next read reuses it.
        av_packet_unref(video.packet);
    }
}

bool Scale(PlatformVideo& video, std::uint8_t* pixels)
{
    const AVFrame* f = video.frame;
    // The same context comes back while size and format stay the same, and a new one replaces it
    // if the stream changes them midway. Width and height are scaled separately, so the picture's
    // proportions are not kept.
    video.scaler = sws_getCachedContext(
        video.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), video.side,
        video.side, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!video.scaler)
        return false;
    const int stride = video.side * 3;
    std::uint8_t* planes[4] = {video.topDown.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(video.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    // Pictures are kept bottom row first, as GL takes them.
    for (int y = 0; y < video.side; ++y)
        std::memcpy(pixels + static_cast<size_t>(video.side - 1 - y) * stride,
                    video.topDown.data() + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(stride));
    return true;
}

} // namespace

VideoOpenResult PlatformOpenVideo(const char* path, int side, PlatformVideoHandle& out,
                                  VideoInfo& info)
{
    // Whatever the caller had open is closed first, even if the new file then fails to open.
    out.reset();
    info = VideoInfo{};
    av_log_set_level(AV_LOG_QUIET);
    auto video = std::make_unique<PlatformVideo>();
    video->side = side;
    if (avformat_open_input(&video->format, path, nullptr, nullptr) != 0 ||
        avformat_find_stream_info(video->format, nullptr) < 0) {
        return VideoNoStream;
    }
    const AVCodec* decoder = nullptr;
    video->stream = av_find_best_stream(video->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (video->stream < 0) {
        return VideoNoStream;
    }
    AVStream* stream = video->format->streams[video->stream];
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;

    // The average rate is preferred, then the rate guessed from the timestamps, then 25 a second,
    // so that the inverse taken below never divides by zero.
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = AVRational{25, 1};
    video->frameDuration = av_inv_q(rate);
    // The container's own count comes first, then the stream's duration, then the whole file's. A
    // duration of 128000 in units of 1/12800 is 10 seconds, or 250 frames at 25 a second.
    int64_t frames = stream->nb_frames;
    if (frames <= 0 && stream->duration != AV_NOPTS_VALUE)
        frames = av_rescale_q(stream->duration, stream->time_base, video->frameDuration);
    if (frames <= 0 && video->format->duration != AV_NOPTS_VALUE)
        frames = av_rescale_q(video->format->duration, AV_TIME_BASE_Q, video->frameDuration);
    // A missing or implausibly large count becomes 0, which makes durationMs 0 as well. With 250
    // frames at 1/25 second it is 10000.
    info.frameCount = frames > 0 && frames < 10000000 ? static_cast<int>(frames) : 0;
    info.durationMs = info.frameCount * av_q2d(video->frameDuration) * 1000.0;

    video->codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (!video->codec || avcodec_parameters_to_context(video->codec, stream->codecpar) < 0 ||
        avcodec_open2(video->codec, decoder, nullptr) < 0) {
        return VideoNoDecoder;
    }
    video->packet = av_packet_alloc();
    video->frame = av_frame_alloc();
    video->topDown.resize(static_cast<size_t>(side) * side * 3);
    // Ownership passes to the caller's handle only at full success; the returns above free
    // everything through the local pointer.
    out.reset(video.release());
    return VideoOpened;
}

// Leaves the decoder just past the frame it returns, so asking for 7, 8, 9 seeks at most once.
// Asking for the same frame twice does seek, because nextFrame has already moved on.
bool PlatformDecodeFrame(PlatformVideo* video, int index, std::uint8_t* pixels)
{
    if (!video || index < 0)
        return false;
    if (index != video->nextFrame) {
        const int64_t target = FrameToTimestamp(*video, index);
        if (av_seek_frame(video->format, video->stream, target, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // Drops pictures buffered from the old position, and also lets a decoder that was drained
        // at the end of the file take packets again.
        avcodec_flush_buffers(video->codec);
        // If decoding fails before a frame comes out, this stays -1 and the next request seeks
        // again.
        video->nextFrame = -1; // not known until a frame comes out
    }
    for (;;) {
        if (!DecodeNext(*video))
            return false;
        int got = video->nextFrame;
        // Only the first picture after a seek is placed by its timestamp; the later ones are
        // counted. Without a timestamp it is taken to be the frame asked for.
        if (got < 0) {
            const int64_t ts = video->frame->best_effort_timestamp;
            got = ts == AV_NOPTS_VALUE ? index : TimestampToFrame(*video, ts);
        }
        video->nextFrame = got + 1;
        // Earlier frames are decoded but not scaled. A seek that lands on frame 50 for a request
        // of 53 passes over 50, 51 and 52. If the stream has a gap, the first frame past the index
        // is used.
        if (got >= index)
            return Scale(*video, pixels);
    }
}
