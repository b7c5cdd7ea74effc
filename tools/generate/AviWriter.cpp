// AVI writing over libavformat and libavcodec's MJPEG encoder, bit-exact so
// that the same frames give the same file.
#include "AviWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

// Turns 32-bit pictures into Motion-JPEG packets and puts them into an AVI file. Open builds the
// chain of muxer, encoder, frame and colour converter in this state, Write sends one picture
// through it, and Close flushes the encoder, ends the file and frees everything. The converter is
// made last, so Write takes its presence as the sign that Open succeeded. After a failed Open the
// state stays until the next Open, Close or the destructor frees it.
struct AviWriterState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int width = 0;
    int height = 0;
    std::int64_t next = 0;
    std::string path;
};

namespace {

// Moves every finished packet from the encoder to the file. EAGAIN means the encoder wants another
// frame and EOF that it is flushed; both are a normal end.
bool Drain(AviWriterState& s)
{
    for (;;) {
        const int got = avcodec_receive_packet(s.codec, s.packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        // Writing the header may have changed the stream's time base, so times are converted from
        // the encoder's.
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        if (av_interleaved_write_frame(s.format, s.packet) < 0)
            return false;
    }
}

// Copes with a half-built state. The caller's pointer is left as it was, so the caller must
// replace or clear it.
void Free(AviWriterState* s)
{
    if (!s)
        return;
    sws_freeContext(s->scaler);
    av_frame_free(&s->frame);
    av_packet_free(&s->packet);
    avcodec_free_context(&s->codec);
    if (s->format) {
        // The output is closed first, while the format context that holds it still exists.
        if (s->format->pb)
            avio_closep(&s->format->pb);
        avformat_free_context(s->format);
    }
    delete s;
}

} // namespace

AviWriter::~AviWriter() { Free(state); }

bool AviWriter::Open(const std::string& path, int width, int height, int framesPerSecond)
{
    av_log_set_level(AV_LOG_ERROR);
    Free(state);
    state = new AviWriterState;
    AviWriterState& s = *state;
    s.width = width;
    s.height = height;
    s.path = path;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!encoder || avformat_alloc_output_context2(&s.format, nullptr, "avi", path.c_str()) < 0)
        return false;
    s.format->flags |= AVFMT_FLAG_BITEXACT;
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    if (!s.stream || !s.codec)
        return false;
    s.codec->width = width;
    s.codec->height = height;
    s.codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // One tick is one frame: at 25 frames a second, pts 50 is 2 s.
    s.codec->time_base = AVRational{1, framesPerSecond};
    s.codec->framerate = AVRational{framesPerSecond, 1};
    s.codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // A fixed quantiser of 4 in lambda units, 118 * 4 = 472; a lower one gives finer pictures and
    // a larger file.
    s.codec->global_quality = FF_QP2LAMBDA * 4;
    s.stream->time_base = s.codec->time_base;
    if (avcodec_open2(s.codec, encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0)
        return false;
    if (avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        std::fprintf(stderr, "generate: cannot write %s\n", path.c_str());
        return false;
    }
    if (avformat_write_header(s.format, nullptr) < 0)
        return false;
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    s.frame->format = s.codec->pix_fmt;
    s.frame->width = width;
    s.frame->height = height;
    if (av_frame_get_buffer(s.frame, 0) < 0)
        return false;
    // The size stays the same; only the colour format changes. BGR0 names the bytes in memory
    // order, which is a 0xXXRRGGBB word on a little-endian machine.
    s.scaler =
        sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUVJ420P,
                       SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    return s.scaler != nullptr;
}

bool AviWriter::Write(const std::uint8_t* pixels, int stride)
{
    if (!state || !state->scaler)
        return false;
    AviWriterState& s = *state;
    // The encoder may still hold the last picture's buffer; in that case this gives the frame a
    // new one.
    if (av_frame_make_writable(s.frame) < 0)
        return false;
    const std::uint8_t* planes[1] = {pixels};
    const int strides[1] = {stride};
    sws_scale(s.scaler, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.next++;
    s.frame->quality = s.codec->global_quality;
    return avcodec_send_frame(s.codec, s.frame) >= 0 && Drain(s);
}

bool AviWriter::Close()
{
    if (!state || !state->codec)
        return false;
    AviWriterState& s = *state;
    // A null frame starts the flush, and Drain then runs to EOF. The trailer is written only if
    // both succeed.
    const bool ok =
        avcodec_send_frame(s.codec, nullptr) >= 0 && Drain(s) && av_write_trailer(s.format) == 0;
    if (!ok)
        std::fprintf(stderr, "generate: writing %s failed\n", s.path.c_str());
    Free(state);
    // Keeps the destructor or a second Close from freeing the state again.
    state = nullptr;
    return ok;
}
