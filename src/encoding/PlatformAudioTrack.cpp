// FFmpeg's AAC encoder behind the sound track.
#include "encoding/PlatformAudioTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace {

// Cuts sound that arrives in pieces of any length into frames of the encoder's size. Open sets up
// the encoder and one reusable frame; AddStream must follow it, since the stream is described from
// the opened encoder. Append fills the frame and sends it through EncodeSound whenever it is full,
// and Flush sends the remainder and drains. Encoding failures are kept in the shared muxer object,
// which Append and Flush ask before they go on.
constexpr int AudioBitsPerChannel = 96000; // 192 kb/s for the stereo music

bool CarriesRate(const AVCodec* codec, int rate)
{
    // A codec without a list states no restriction; a list ends with 0.
    if (!codec->supported_samplerates)
        return rate > 0;
    for (const int* r = codec->supported_samplerates; *r != 0; ++r)
        if (*r == rate)
            return true;
    return false;
}

} // namespace

bool PlatformAudioTrack::Open(const VideoWriterSettings& s, std::string& error)
{
    const AVCodec* found = avcodec_find_encoder_by_name("aac");
    if (!found) {
        error = "no AAC encoder (aac) in this FFmpeg";
        return false;
    }
    if (!CarriesRate(found, s.audioRate)) {
        error =
            "cannot put sound at " + std::to_string(s.audioRate) + " samples per second into AAC";
        return false;
    }
    const std::string outOfMemory =
        "cannot set up the AAC encoder for " + mux.path + ": out of memory";
    channels = s.audioChannels;
    codec.reset(avcodec_alloc_context3(found));
    if (!codec) {
        error = outOfMemory;
        return false;
    }
    AVCodecContext* c = codec.get();
    // Planar float is the only sample format the native encoder takes.
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = s.audioRate;
    av_channel_layout_default(&c->ch_layout, s.audioChannels);
    c->bit_rate = static_cast<std::int64_t>(AudioBitsPerChannel) * s.audioChannels;
    c->time_base = AVRational{1, s.audioRate};
    if (mux.format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(c, found, nullptr);
    if (opened < 0) {
        error = "cannot set up the AAC encoder for " + mux.path + ": " +
                PlatformFFmpegErrorText(opened);
        return false;
    }
    sound.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    if (!sound || !packet) {
        error = outOfMemory;
        return false;
    }
    sound->format = c->sample_fmt;
    sound->sample_rate = c->sample_rate;
    // The encoder's frame_size is known only once avcodec_open2 has run, and the buffer below is
    // allocated for that many samples per channel.
    sound->nb_samples = c->frame_size;
    if (av_channel_layout_copy(&sound->ch_layout, &c->ch_layout) < 0 ||
        av_frame_get_buffer(sound.get(), 0) < 0) {
        error = outOfMemory;
        return false;
    }
    return true;
}

bool PlatformAudioTrack::AddStream()
{
    stream = mux.AddStream(codec.get());
    return stream != nullptr;
}

bool PlatformAudioTrack::Append(const std::int16_t* samples, int sampleFrames)
{
    if (mux.Failed())
        return false;
    const int frameSize = codec->frame_size;
    while (sampleFrames > 0) {
        // The encoder may still hold a reference to the buffer last sent, in which case the frame
        // gets a fresh one. A partly filled frame has not been sent, so it needs no check.
        if (soundFill == 0 && av_frame_make_writable(sound.get()) < 0) {
            mux.Fail("cannot encode the sound of " + mux.path + ": out of memory");
            return false;
        }
        // With a frame size of 1024, 1600 sample frames are taken as 1024, which are encoded, then
        // 576, which wait for the next call.
        const int take = std::min(frameSize - soundFill, sampleFrames);
        // Splits the interleaved input into one plane per channel, scaled to run from -1 to just
        // under 1: 16384 becomes 0.5.
        for (int c = 0; c < channels; ++c) {
            float* plane = reinterpret_cast<float*>(sound->extended_data[c]) + soundFill;
            for (int i = 0; i < take; ++i)
                plane[i] = samples[i * channels + c] * (1.0f / 32768.0f);
        }
        soundFill += take;
        samples += static_cast<size_t>(take) * channels;
        sampleFrames -= take;
        if (soundFill == frameSize && !EncodeSound())
            return false;
    }
    return true;
}

void PlatformAudioTrack::Flush()
{
    // The encoder pads a short last frame with silence but stamps only the
    // samples it was given, so the track ends where the sound does.
    if (!mux.Failed() && soundFill > 0)
        EncodeSound();
    // A null frame starts the draining, after which the encoder accepts no more sound.
    if (!mux.Failed())
        mux.Encode(codec.get(), nullptr, stream, packet.get());
}

bool PlatformAudioTrack::EncodeSound()
{
    sound->nb_samples = soundFill;
    // Stamps count sample frames because the time base is 1/audioRate: with 1024 to a frame they
    // run 0, 1024, 2048.
    sound->pts = soundPts;
    soundPts += soundFill;
    soundFill = 0;
    return mux.Encode(codec.get(), sound.get(), stream, packet.get());
}
