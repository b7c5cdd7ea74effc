// FFmpeg behind the music's PCM. Seeks to a little before the start, learns
// where the decoded sound stands from the frames' timestamps, then counts
// samples, so the start is exact to the sample.
#include "decoding/PlatformAudioDecode.h"

#include "decoding/PlatformFFmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

// Decoders drop what they decode first after a seek, and container seek
// points are coarse: seeking this far ahead of the start still lands before it.
constexpr unsigned SeekMarginMs = 500;
// Frames decoded after a seek without a trustworthy timestamp among them
// before the seek is given up for decoding from the beginning.
constexpr size_t MostFramesToPlace = 64;

std::int64_t SamplesIn(unsigned ms, int rate)
{
    return (static_cast<std::int64_t>(ms) * rate + 500) / 1000;
}

struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    SwrContext* resampler = nullptr;
    std::vector<AVFrame*> frames; // decoded, waiting to be placed
    int stream = -1;
    bool ended = false;

    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder()
    {
        for (AVFrame*& frame : frames)
            av_frame_free(&frame);
        swr_free(&resampler);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Appends the next decoded frame to frames; false at the end. Damaged
    // packets are skipped, as a player would.
    bool Next()
    {
        AVFrame* frame = av_frame_alloc();
        if (!frame)
            return false;
        for (;;) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                frames.push_back(frame);
                return true;
            }
            if (received != AVERROR(EAGAIN) || ended)
                break;
            if (av_read_frame(format, packet) < 0) {
                ended = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
        av_frame_free(&frame);
        return false;
    }
};

// Copies the samples that fall inside [first, first + count) into out.
struct Stretch {
    std::vector<std::int16_t>& out;
    int channels;
    std::int64_t first;
    std::int64_t count;
    std::int64_t position = 0; // of the next sample frame put

    bool Full() const { return position >= first + count; }

    void Put(const std::int16_t* samples, std::int64_t frames)
    {
        const std::int64_t from = std::max(position, first);
        const std::int64_t to = std::min(position + frames, first + count);
        if (from < to)
            std::memcpy(out.data() + (from - first) * channels,
                        samples + (from - position) * channels,
                        static_cast<size_t>(to - from) * channels * sizeof(std::int16_t));
        position += frames;
    }
};

enum DecodeResult { DecodeDone, DecodeLate, DecodeFailed };

// The input sample at which frames[0] starts, from the timestamps. Some
// demuxers stamp the odd frame wrongly (Ogg Vorbis at a change of block
// size), so the first frame whose stamp the next two frames follow on from
// is trusted and the frames before it are counted back. At the end of the
// music fewer frames may follow: then the last frame is taken at its word.
bool FindStart(const Decoder& d, bool ended, std::int64_t& start)
{
    const AVStream* stream = d.format->streams[d.stream];
    const std::int64_t origin = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const AVRational perSample{1, d.codec->sample_rate};
    auto at = [&](size_t i) {
        return av_rescale_q(d.frames[i]->best_effort_timestamp - origin, stream->time_base,
                            perSample);
    };
    auto follows = [&](size_t i) { return at(i) + d.frames[i]->nb_samples == at(i + 1); };
    std::int64_t before = 0;
    for (size_t i = 0; i < d.frames.size(); ++i) {
        if (d.frames[i]->best_effort_timestamp == AV_NOPTS_VALUE)
            return false;
        const bool trusted = i + 2 < d.frames.size() ? follows(i) && follows(i + 1)
                                                     : ended && i + 1 == d.frames.size();
        if (trusted) {
            start = at(i) - before;
            return true;
        }
        before += d.frames[i]->nb_samples;
    }
    return false;
}

// Decodes into stretch, seeking first when startMs is far enough in.
DecodeResult Decode(Decoder& d, unsigned startMs, int rate, Stretch& stretch, std::string& error)
{
    const int inRate = d.codec->sample_rate;
    std::int64_t inStart = 0; // the input sample at which frames[0] starts
    if (startMs > SeekMarginMs) {
        const AVStream* stream = d.format->streams[d.stream];
        const std::int64_t origin = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const std::int64_t target =
            origin + av_rescale_q(startMs - SeekMarginMs, AVRational{1, 1000}, stream->time_base);
        if (avformat_seek_file(d.format, d.stream, INT64_MIN, target, target, 0) >= 0) {
            bool placed = false;
            while (!placed && d.frames.size() < MostFramesToPlace) {
                const bool more = d.Next();
                placed = FindStart(d, !more, inStart);
                if (!more)
                    break;
            }
            if (!placed)
                return DecodeLate;
        }
    }
    stretch.position = av_rescale_rnd(inStart, rate, inRate, AV_ROUND_NEAR_INF);
    if (stretch.position > stretch.first)
        return DecodeLate;

    std::vector<std::int16_t> converted;
    for (;;) {
        if (d.frames.empty() && !d.Next())
            break;
        AVFrame* frame = d.frames.front();
        d.frames.erase(d.frames.begin());
        if (!d.resampler) {
            AVChannelLayout layout;
            if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&layout, &frame->ch_layout);
            AVChannelLayout wanted;
            av_channel_layout_default(&wanted, stretch.channels);
            const int made = swr_alloc_set_opts2(
                &d.resampler, &wanted, AV_SAMPLE_FMT_S16, rate, &layout,
                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&layout);
            av_channel_layout_uninit(&wanted);
            if (made < 0 || swr_init(d.resampler) < 0) {
                av_frame_free(&frame);
                error = "cannot convert its sound to " + std::to_string(stretch.channels) +
                        " channels at " + std::to_string(rate) + " Hz";
                return DecodeFailed;
            }
        }
        converted.resize(static_cast<size_t>(swr_get_out_samples(d.resampler, frame->nb_samples)) *
                         stretch.channels);
        std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
        const int made =
            swr_convert(d.resampler, planes, static_cast<int>(converted.size() / stretch.channels),
                        const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        av_frame_free(&frame);
        if (made > 0)
            stretch.Put(converted.data(), made);
        if (stretch.Full())
            return DecodeDone;
    }
    // What the resampler still holds.
    if (d.resampler) {
        converted.resize(static_cast<size_t>(swr_get_out_samples(d.resampler, 0)) *
                         stretch.channels);
        std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
        const int made = swr_convert(
            d.resampler, planes, static_cast<int>(converted.size() / stretch.channels), nullptr, 0);
        if (made > 0)
            stretch.Put(converted.data(), made);
    }
    return DecodeDone;
}

bool Open(Decoder& d, const char* path, std::string& error)
{
    int result = avformat_open_input(&d.format, path, nullptr, nullptr);
    if (result >= 0)
        result = avformat_find_stream_info(d.format, nullptr);
    if (result < 0) {
        // What FFmpeg says of a file it cannot make sense of ("End of file")
        // does not tell the reader what is wrong.
        const bool unreadable = result == AVERROR_INVALIDDATA || result == AVERROR_EOF;
        error = unreadable ? "not a sound file, or a damaged one" : PlatformFFmpegErrorText(result);
        return false;
    }
    const AVCodec* codec = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d.stream < 0) {
        error =
            d.stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its sound" : "no sound in it";
        return false;
    }
    d.codec = avcodec_alloc_context3(codec);
    d.packet = av_packet_alloc();
    if (!d.codec || !d.packet ||
        avcodec_parameters_to_context(d.codec, d.format->streams[d.stream]->codecpar) < 0 ||
        avcodec_open2(d.codec, codec, nullptr) < 0 || d.codec->sample_rate <= 0) {
        error = "no decoder for its sound";
        return false;
    }
    return true;
}

} // namespace

bool PlatformAudioLengthMs(const char* path, unsigned& lengthMs)
{
    av_log_set_level(AV_LOG_QUIET);
    Decoder d;
    std::string reason;
    if (!Open(d, path, reason))
        return false;
    const AVStream* stream = d.format->streams[d.stream];
    double seconds = -1.0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        seconds = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    if (seconds < 0.0 || seconds > 4e6)
        return false;
    lengthMs = static_cast<unsigned>(seconds * 1000.0 + 0.5);
    return true;
}

std::string MusicEndsEarly(const char* path, unsigned endMs)
{
    unsigned lengthMs = 0;
    if (!PlatformAudioLengthMs(path, lengthMs) || lengthMs >= endMs)
        return {};
    const auto clock = [](unsigned ms) {
        char text[32];
        std::snprintf(text, sizeof text, "%u:%02u", ms / 60000, ms / 1000 % 60);
        return std::string(text);
    };
    return "the music ends at " + clock(lengthMs) + "; the script ends at " + clock(endMs);
}

bool PlatformDecodeAudio(const char* path, unsigned startMs, unsigned lengthMs, int rate,
                         int channels, std::vector<std::int16_t>& out, std::string& error)
{
    assert(path && rate > 0 && channels > 0 &&
           "PlatformDecodeAudio needs a file, a rate and "
           "a channel count");
    av_log_set_level(AV_LOG_QUIET);
    error.clear();
    Stretch stretch{out, channels, SamplesIn(startMs, rate), SamplesIn(lengthMs, rate)};
    out.assign(static_cast<size_t>(stretch.count) * channels, 0);
    std::string reason;
    DecodeResult result = DecodeFailed;
    {
        Decoder d;
        if (Open(d, path, reason))
            result = Decode(d, startMs, rate, stretch, reason);
    }
    // Landed after the start, or found no timestamps to stand on: the music
    // from its beginning, counted all the way.
    if (result == DecodeLate) {
        Decoder d;
        if (Open(d, path, reason))
            result = Decode(d, 0, rate, stretch, reason); // 0: no seek
    }
    // Every failure comes before the first sample is placed: out is silence.
    if (result != DecodeDone) {
        error = "cannot read the music " + std::string(path) + ": " + reason;
        return false;
    }
    return true;
}
