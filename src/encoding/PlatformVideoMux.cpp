// The muxer both tracks write to, and the writer's first failure.
#include "encoding/PlatformVideoMux.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Moves what two encoders produce into one file. AddStream copies an encoder's parameters into a
// new stream, so the encoder must already be open; Encode then sends one frame and writes packets
// until the encoder has no more to give. Its errors go to Fail, which takes the lock itself, so no
// caller may hold that lock.
AVStream* PlatformVideoMux::AddStream(const AVCodecContext* codec)
{
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, codec) < 0)
        return nullptr;
    // A hint: the muxer may choose a finer one when it writes the header.
    stream->time_base = codec->time_base;
    return stream;
}

bool PlatformVideoMux::Encode(AVCodecContext* codec, const AVFrame* frame, AVStream* stream,
                              AVPacket* packet)
{
    const bool pictures = codec->codec_type == AVMEDIA_TYPE_VIDEO;
    int result = avcodec_send_frame(codec, frame);
    while (result >= 0) {
        result = avcodec_receive_packet(codec, packet);
        // EAGAIN means the encoder wants another frame, EOF that draining is complete; both are
        // success.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            break;
        // Containers that store durations (Matroska) would otherwise give
        // the last picture none.
        if (packet->duration == 0 && pictures)
            packet->duration = 1;
        // The header may have changed the stream's time base: stamp 30 in 1/60 becomes 7680 in
        // 1/15360.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        int written = 0;
        {
            // Held for the write alone and released before Fail, so the two mutexes are never held
            // together here.
            const std::lock_guard<std::mutex> held(muxLock);
            written = av_interleaved_write_frame(format.get(), packet);
        }
        if (written < 0) {
            Fail("cannot write " + path + ": " + PlatformFFmpegErrorText(written));
            return false;
        }
    }
    Fail("cannot encode the " + std::string(pictures ? "pictures" : "sound") + " of " + path +
         ": " + PlatformFFmpegErrorText(result));
    return false;
}

void PlatformVideoMux::Fail(const std::string& text)
{
    const std::lock_guard<std::mutex> held(lock);
    if (!failed) {
        failed = true;
        failure = text;
    }
    changed.notify_all();
}

bool PlatformVideoMux::Failed()
{
    const std::lock_guard<std::mutex> held(lock);
    return failed;
}
