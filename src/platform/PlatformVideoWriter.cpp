// FFmpeg behind the video writer. The caller's thread copies frames into a
// ring and encodes the sound; the writer's thread converts and encodes the
// pictures. Both hand their packets to the muxer under one lock.
#include "platform/PlatformVideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cassert>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Enough to keep the encoder busy while the next frame is drawn; more would
// only delay the back-pressure on a renderer that is faster than the encoder.
constexpr int RingSize = 4;
// Multiplied by the frame rate to give the encoder's key frame distance: 60 frames at 30 a second.
// A player seeking in the file has at most that much to decode forward.
constexpr int KeyframeSeconds = 2;
// On two cores "veryfast" encodes the presentation's grainy 800x600 frames
// about three times as fast as "medium" (some 90 a second against 35), so a
// software-rendered capture is not held up by it; at CRF 18 both look clean
// and their files come out about the same size.
const char* const Preset = "veryfast";
const char* const Quality = "18";
constexpr int AudioBitsPerChannel = 96000; // 192 kb/s for the stereo music

// FFmpeg's text for one of its error codes. The buffer is local, so both threads can build
// messages at the same time.
std::string Reason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The muxer's name for the container the file name asks for, or null.
const char* Container(const std::string& path, std::string& error)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "clips.v2/out" has no extension and is
    // refused.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        error = path + " names no video container (use .mp4, .mkv or .mov)";
        return nullptr;
    }
    // Compared in lower case, so "OUT.MP4" works, while the message below quotes the extension as
    // typed. The cast to unsigned char matters because tolower is undefined for negative values.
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
    // The encoder gets 4:2:0 pictures, whose colour planes have half the width and half the
    // height, so an odd side such as 801 has no exact half.
    if (s.width <= 0 || s.height <= 0 || s.width % 2 != 0 || s.height % 2 != 0) {
        error = "cannot make a " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                " video: width and height must be even and positive";
        return false;
    }
    if (s.fps < 1 || s.fps > 240) {
        error = "cannot make a video at " + std::to_string(s.fps) + " frames per second (1..240)";
        return false;
    }
    if (s.audioChannels < 1 || s.audioChannels > 8) {
        error = "cannot make a video with " + std::to_string(s.audioChannels) +
                " sound channels (1..8)";
        return false;
    }
    return true;
}

bool CarriesRate(const AVCodec* codec, int rate)
{
    // A null list means the codec states no limits, so any positive rate passes here and opening
    // the encoder decides. Otherwise the list ends with a 0.
    if (!codec->supported_samplerates)
        return rate > 0;
    for (const int* r = codec->supported_samplerates; *r != 0; ++r)
        if (*r == rate)
            return true;
    return false;
}

} // namespace

// Everything one output file needs, shared by the caller's thread and the encoding thread. Two
// locks divide it: lock guards the frame counts, the flags and the failure text, and muxLock
// guards packet writes to format. They are never held together, so a slow disk write does not
// block the handing over of frames.
struct PlatformVideoWriter {
    std::string path;
    VideoWriterSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to format and are freed with it.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    // Set only after the file has been created, and cleared by a successful finish. While it is
    // set, the destructor deletes the file.
    bool fileOpen = false; // the file exists and is ours to delete
    bool finished = false; // Finish was called: nothing else may be

    // The writer's thread only (and Finish, once that thread has ended).
    SwsContext* converter = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* videoPacket = nullptr;

    // The caller's thread only.
    AVFrame* sound = nullptr; // one AAC frame, filled across calls
    AVPacket* audioPacket = nullptr;
    // Runs from 0 to the encoder's frame size, and what is left over carries into the next call.
    int soundFill = 0;         // sample frames waiting in sound
    std::int64_t soundPts = 0; // sample frames handed to the encoder

    // Frame k waits in ring[k % RingSize] from framesGiven > k until framesDone > k.
    std::vector<std::uint8_t> ring[RingSize];
    std::mutex lock;
    // Signalled when a frame is given, a frame is done, the writer fails or a stop is asked for.
    // Both threads wait on it, hence notify_all.
    std::condition_variable changed;
    std::int64_t framesGiven = 0;
    std::int64_t framesDone = 0;
    bool stopping = false;
    bool abandoning = false;
    bool failed = false;
    std::string failure;
    std::thread encoder;

    std::mutex muxLock;

    PlatformVideoWriter() = default;
    PlatformVideoWriter(const PlatformVideoWriter&) = delete;
    PlatformVideoWriter& operator=(const PlatformVideoWriter&) = delete;
    ~PlatformVideoWriter()
    {
        // The thread must end first, since it uses the contexts freed below. After a finish it is
        // already joined and this does nothing.
        StopEncoder(true);
        // avformat_free_context does not close the file, so it is closed here, and before the
        // delete because some systems refuse to remove an open file.
        if (format && format->pb)
            avio_closep(&format->pb);
        if (fileOpen)
            std::remove(path.c_str());
        sws_freeContext(converter);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&videoPacket);
        av_packet_free(&audioPacket);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_free_context(format);
    }

    // Keeps the first failure: later ones are usually its consequences.
    void Fail(const std::string& text)
    {
        const std::lock_guard<std::mutex> held(lock);
        if (!failed) {
            failed = true;
            failure = text;
        }
        // Wakes a caller waiting for a free slot; its wait also ends on failed, or it could sleep
        // on after a failure.
        changed.notify_all();
    }

    bool Failed()
    {
        const std::lock_guard<std::mutex> held(lock);
        return failed;
    }

    void StopEncoder(bool abandon)
    {
        // Makes a second call harmless, and covers a writer whose opening failed before the thread
        // started.
        if (!encoder.joinable())
            return;
        {
            const std::lock_guard<std::mutex> held(lock);
            stopping = true;
            abandoning = abandon;
        }
        changed.notify_all();
        // The lock has to be released by now, because the thread takes it again to count its last
        // frame.
        encoder.join();
    }

    // Sends frame (null: drain) and muxes every packet that comes out.
    bool Encode(AVCodecContext* codec, const AVFrame* frame, AVStream* stream, AVPacket* packet)
    {
        // Each call takes packets until the encoder wants more input, so it has room when the next
        // frame is sent. A null frame starts the drain, which ends with AVERROR_EOF instead of
        // EAGAIN.
        int result = avcodec_send_frame(codec, frame);
        while (result >= 0) {
            result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                break;
            // Containers that store durations (Matroska) would otherwise
            // give the last picture none.
            if (packet->duration == 0 && codec == video)
                packet->duration = 1;
            // From the encoder's units to the stream's, which the muxer may have changed when it
            // wrote the header. Picture 3 at 25 a second is 3 in units of 1/25 and becomes 1536 in
            // units of 1/12800.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            int written = 0;
            {
                // Sound and pictures arrive from different threads, and the muxer orders them in a
                // queue that takes one writer at a time. The call also takes over the packet's
                // data, leaving packet blank for the next round.
                const std::lock_guard<std::mutex> held(muxLock);
                written = av_interleaved_write_frame(format, packet);
            }
            if (written < 0) {
                // Reported after muxLock is released, since Fail takes the other lock.
                Fail("cannot write " + path + ": " + Reason(written));
                return false;
            }
        }
        Fail("cannot encode the " + std::string(codec == video ? "pictures" : "sound") + " of " +
             path + ": " + Reason(result));
        return false;
    }

    void EncodePicture(const std::uint8_t* pixels, std::int64_t index)
    {
        // The encoder may still hold a reference to the previous picture's data; this gives the
        // frame a buffer of its own before it is overwritten.
        if (av_frame_make_writable(picture) < 0) {
            Fail("cannot encode the pictures of " + path + ": out of memory");
            return;
        }
        // Rows arrive bottom first; a negative stride hands them over top first.
        const int stride = settings.width * 3;
        // For 800 x 600 the stride is 2400 and the start is 599 x 2400 = 1437600, the top row of
        // the picture. Each step of -2400 then moves one row down the image.
        const std::uint8_t* rows[4] = {pixels + static_cast<size_t>(settings.height - 1) * stride,
                                       nullptr, nullptr, nullptr};
        const int strides[4] = {-stride, 0, 0, 0};
        sws_scale(converter, rows, strides, 0, settings.height, picture->data, picture->linesize);
        // Counted in units of the encoder's time base, 1/fps, so the frame's index is its
        // timestamp.
        picture->pts = index;
        Encode(video, picture, videoStream, videoPacket);
    }

    // Body of the encoding thread. It takes frames strictly in order, one at a time, and holds the
    // lock only to look at the counters, not while it encodes.
    void EncodePictures()
    {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [this] { return framesDone < framesGiven || stopping; });
            // With no frame waiting, the wait can only have ended because of stopping. Frames
            // still waiting at a stop are worked through before the thread returns.
            if (framesDone == framesGiven)
                return;
            const std::int64_t index = framesDone;
            // After a failure or an abandon the frames are still counted as done without being
            // encoded, so the counters meet and the loop can end.
            const bool skip = failed || abandoning;
            held.unlock();
            if (!skip)
                EncodePicture(ring[index % RingSize].data(), index);
            held.lock();
            // Counted only after the pixels have been read, because this is what frees the slot
            // for the caller to overwrite.
            ++framesDone;
            changed.notify_all();
        }
    }

    // Sends what sound holds, stamped with the number of sample frames sent before it: with 1024
    // to a frame, the stamps are 0, 1024, 2048. Short frames may come only at the very end, so
    // PlatformWriteAudio calls this for full frames and PlatformFinishVideoWriter for the rest.
    bool EncodeSound()
    {
        sound->nb_samples = soundFill;
        sound->pts = soundPts;
        soundPts += soundFill;
        soundFill = 0;
        return Encode(audio, sound, audioStream, audioPacket);
    }
};

void PlatformVideoWriterCloser::operator()(PlatformVideoWriter* writer) const
{
    std::default_delete<PlatformVideoWriter>()(writer);
}

namespace {

// Needs w.format to exist, for its header flag, and has to run before AddStream, which copies the
// opened encoder's parameters. What it allocates is kept in w, so an early return leaves the
// freeing to the destructor.
bool OpenVideoEncoder(PlatformVideoWriter& w, std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        error = "no H.264 encoder (libx264) in this FFmpeg";
        return false;
    }
    const VideoWriterSettings& s = w.settings;
    w.video = avcodec_alloc_context3(codec);
    if (!w.video) {
        error = "cannot set up libx264 for " + w.path + ": out of memory";
        return false;
    }
    AVCodecContext* c = w.video;
    c->width = s.width;
    c->height = s.height;
    c->time_base = AVRational{1, s.fps};
    c->framerate = AVRational{s.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->thread_count = s.encoderThreads;
    c->gop_size = KeyframeSeconds * s.fps;
    // Tagged, so that players do not guess the matrix from the picture size.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    // Such containers keep the codec's setup data in the file header instead of in the stream. The
    // flag has to be set before the encoder is opened, since that is when the data is made.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", Preset, 0);
    av_dict_set(&options, "crf", Quality, 0);
    const int opened = avcodec_open2(c, codec, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        error = "cannot set up libx264 for " + w.path + ": " + Reason(opened);
        return false;
    }
    w.converter =
        sws_getContext(s.width, s.height, AV_PIX_FMT_RGB24, s.width, s.height, AV_PIX_FMT_YUV420P,
                       SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!w.converter) {
        error = "cannot convert RGB pictures for " + w.path;
        return false;
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Full range RGB in, limited range BT.709 out, matching the tags set on the encoder. Without
    // this the scaler would use its default matrix and the colours would shift. Brightness 0 and 1
    // << 16, which is 1.0 in fixed point, for contrast and saturation change nothing.
    sws_setColorspaceDetails(w.converter, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    w.picture = av_frame_alloc();
    w.videoPacket = av_packet_alloc();
    if (!w.picture || !w.videoPacket) {
        error = "cannot set up libx264 for " + w.path + ": out of memory";
        return false;
    }
    w.picture->format = c->pix_fmt;
    w.picture->width = s.width;
    w.picture->height = s.height;
    // Format and size must be set before this, as they decide how large the planes are.
    if (av_frame_get_buffer(w.picture, 0) < 0) {
        error = "cannot set up libx264 for " + w.path + ": out of memory";
        return false;
    }
    return true;
}

bool OpenAudioEncoder(PlatformVideoWriter& w, std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) {
        error = "no AAC encoder (aac) in this FFmpeg";
        return false;
    }
    const VideoWriterSettings& s = w.settings;
    // Sound is not resampled, so a rate the encoder does not list is refused here with a message
    // that names it.
    if (!CarriesRate(codec, s.audioRate)) {
        error =
            "cannot put sound at " + std::to_string(s.audioRate) + " samples per second into AAC";
        return false;
    }
    w.audio = avcodec_alloc_context3(codec);
    if (!w.audio) {
        error = "cannot set up the AAC encoder for " + w.path + ": out of memory";
        return false;
    }
    AVCodecContext* c = w.audio;
    // Planar float is the only sample format the native encoder takes.
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = s.audioRate;
    av_channel_layout_default(&c->ch_layout, s.audioChannels);
    // The rate grows with the channels: 96000 for one, 576000 for six.
    c->bit_rate = static_cast<std::int64_t>(AudioBitsPerChannel) * s.audioChannels;
    // One unit is one sample frame, which lets soundPts serve directly as the timestamp.
    c->time_base = AVRational{1, s.audioRate};
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(c, codec, nullptr);
    if (opened < 0) {
        error = "cannot set up the AAC encoder for " + w.path + ": " + Reason(opened);
        return false;
    }
    w.sound = av_frame_alloc();
    w.audioPacket = av_packet_alloc();
    if (!w.sound || !w.audioPacket) {
        error = "cannot set up the AAC encoder for " + w.path + ": out of memory";
        return false;
    }
    w.sound->format = c->sample_fmt;
    w.sound->sample_rate = c->sample_rate;
    // The encoder's frame size is known only once it is open. The buffer allocated below holds
    // exactly that many sample frames for each channel.
    w.sound->nb_samples = c->frame_size;
    if (av_channel_layout_copy(&w.sound->ch_layout, &c->ch_layout) < 0 ||
        av_frame_get_buffer(w.sound, 0) < 0) {
        error = "cannot set up the AAC encoder for " + w.path + ": out of memory";
        return false;
    }
    return true;
}

AVStream* AddStream(PlatformVideoWriter& w, const AVCodecContext* codec)
{
    // The stream is owned by the context even when copying the parameters fails, so nothing is
    // freed here.
    AVStream* stream = avformat_new_stream(w.format, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, codec) < 0)
        return nullptr;
    // A hint: the muxer may choose a finer one when it writes the header.
    stream->time_base = codec->time_base;
    return stream;
}

} // namespace

// Settings, container and both encoders are checked before the file is created, so a refusal up to
// that point leaves an existing file of that name alone. Creating the file, writing the header and
// starting the thread follow in that order, and each early return cleans up through the writer's
// destructor.
PlatformVideoWriterHandle
PlatformOpenVideoWriter(const char* path, const VideoWriterSettings& settings, std::string& error)
{
    assert(path && "PlatformOpenVideoWriter needs a file name");
    error.clear();
    av_log_set_level(AV_LOG_QUIET);
    PlatformVideoWriterHandle writer(new PlatformVideoWriter);
    PlatformVideoWriter& w = *writer;
    w.path = path;
    w.settings = settings;
    const char* container = Container(w.path, error);
    if (!container || !CheckSettings(settings, error))
        return nullptr;
    if (avformat_alloc_output_context2(&w.format, nullptr, container, path) < 0 || !w.format) {
        error = "cannot set up the " + std::string(container) + " container for " + w.path;
        return nullptr;
    }
    if (!OpenVideoEncoder(w, error) || !OpenAudioEncoder(w, error))
        return nullptr;
    w.videoStream = AddStream(w, w.video);
    w.audioStream = AddStream(w, w.audio);
    if (!w.videoStream || !w.audioStream) {
        error = "cannot set up the " + std::string(container) + " container for " + w.path;
        return nullptr;
    }
    w.videoStream->avg_frame_rate = w.video->framerate;
    // Sized once, before the thread exists. The vectors are not resized later, so both threads can
    // use their data without the lock.
    for (std::vector<std::uint8_t>& frame : w.ring)
        frame.resize(static_cast<size_t>(settings.width) * settings.height * 3);

    const int created = avio_open(&w.format->pb, path, AVIO_FLAG_WRITE);
    if (created < 0) {
        error = "cannot write " + w.path + ": " + Reason(created);
        return nullptr;
    }
    // Set before the header is written, so that a failure there also removes the new file.
    w.fileOpen = true;
    const int started = avformat_write_header(w.format, nullptr);
    if (started < 0) {
        error = "cannot write " + w.path + ": " + Reason(started);
        return nullptr;
    }
    // Started last because its packets may only follow the header. The reference stays good when
    // the handle is moved, since the writer itself lives on the heap.
    w.encoder = std::thread([&w] { w.EncodePictures(); });
    return writer;
}

bool PlatformWriteVideoFrame(PlatformVideoWriter* writer, const std::uint8_t* pixels)
{
    assert(writer && !writer->finished && "write frames between Open and Finish");
    PlatformVideoWriter& w = *writer;
    std::unique_lock<std::mutex> held(w.lock);
    // With 6 frames given and 2 done, all 4 slots are taken and the caller waits. Once frame 2 is
    // done, frame 6 goes into slot 6 % 4 = 2, the one just freed.
    w.changed.wait(held, [&w] { return w.framesGiven - w.framesDone < RingSize || w.failed; });
    if (w.failed)
        return false;
    const std::int64_t index = w.framesGiven;
    // The copy runs without the lock. The thread does not look at this slot until framesGiven is
    // raised below, and only the caller's thread raises it.
    held.unlock();
    std::vector<std::uint8_t>& slot = w.ring[index % RingSize];
    std::memcpy(slot.data(), pixels, slot.size());
    held.lock();
    ++w.framesGiven;
    w.changed.notify_all();
    return true;
}

// Cuts sound of any length into the encoder's fixed frames, encoding on the caller's thread. With
// 1024 to a frame, a first call of 800 encodes nothing; a second call of 800 adds 224, encodes one
// frame and keeps 576.
bool PlatformWriteAudio(PlatformVideoWriter* writer, const std::int16_t* samples, int sampleFrames)
{
    assert(writer && !writer->finished && "write sound between Open and Finish");
    assert(sampleFrames >= 0 && "a negative number of sample frames");
    PlatformVideoWriter& w = *writer;
    if (w.Failed())
        return false;
    const int channels = w.settings.audioChannels;
    const int frameSize = w.audio->frame_size;
    while (sampleFrames > 0) {
        // Needed only at the start of a frame: once encoded, its data may still be held by the
        // encoder, while a partly filled frame has not been handed over yet.
        if (w.soundFill == 0 && av_frame_make_writable(w.sound) < 0) {
            w.Fail("cannot encode the sound of " + w.path + ": out of memory");
            return false;
        }
        const int take = std::min(frameSize - w.soundFill, sampleFrames);
        for (int c = 0; c < channels; ++c) {
            // Interleaved samples are split into one plane for each channel, continuing where the
            // last call stopped. The factor maps -32768 to -1.0 and 32767 to just under 1.0.
            float* plane = reinterpret_cast<float*>(w.sound->extended_data[c]) + w.soundFill;
            for (int i = 0; i < take; ++i)
                plane[i] = samples[i * channels + c] * (1.0f / 32768.0f);
        }
        w.soundFill += take;
        samples += static_cast<size_t>(take) * channels;
        sampleFrames -= take;
        if (w.soundFill == frameSize && !w.EncodeSound())
            return false;
    }
    return true;
}

// The order matters: the waiting pictures first, then the short last sound frame, then both
// encoders drained, and the trailer after the last packet. Each step is skipped once something has
// failed, but the file is closed in either case.
bool PlatformFinishVideoWriter(PlatformVideoWriter* writer, std::string& error)
{
    assert(writer && !writer->finished && "finish a writer once");
    PlatformVideoWriter& w = *writer;
    w.finished = true;
    // Encodes every frame still in the ring. The thread is joined afterwards, so failed can be
    // read below without the lock and the picture encoder can be used from here.
    w.StopEncoder(false);
    // The encoder pads a short last frame with silence but stamps only the
    // samples it was given, so the track ends where the sound does.
    if (!w.failed && w.soundFill > 0)
        w.EncodeSound();
    if (!w.failed)
        w.Encode(w.audio, nullptr, w.audioStream, w.audioPacket);
    if (!w.failed)
        w.Encode(w.video, nullptr, w.videoStream, w.videoPacket);
    if (!w.failed) {
        const int ended = av_write_trailer(w.format);
        if (ended < 0)
            w.Fail("cannot write " + w.path + ": " + Reason(ended));
    }
    // Closing writes out what is still buffered, so a full disk may show up only here. It also
    // clears pb, which keeps the destructor from closing it again.
    const int closed = avio_closep(&w.format->pb);
    if (closed < 0)
        w.Fail("cannot write " + w.path + ": " + Reason(closed));
    if (w.failed) {
        error = w.failure;
        return false; // the destructor deletes the partial file
    }
    // From here the file is complete, and the destructor leaves it in place.
    w.fileOpen = false;
    error.clear();
    return true;
}
