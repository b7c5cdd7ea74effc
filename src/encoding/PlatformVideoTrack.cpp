// libx264 and swscale behind the picture track, and the threads that run them.
#include "encoding/PlatformVideoTrack.h"
#include "platform/MediaDefaults.h"
#include "platform/PlatformRaceCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr int KeyframeSeconds = 2;
// On two cores "veryfast" encodes the presentation's grainy 800x600 frames
// about three times as fast as "medium" (some 90 a second against 35), so a
// software-rendered capture is not held up by it; at CRF 18 both look clean
// and their files come out about the same size.
const char* const Preset = "veryfast";
const char* const Quality = "18";

// H.264 levels: the largest frame (macroblocks) and macroblocks a second each
// allows, lowest first.
struct Level {
    int idc; // 42 is level 4.2
    long frameBlocks;
    long blocksPerSecond;
};
constexpr Level Levels[] = {{31, 3600, 108000},    {32, 5120, 216000},    {40, 8192, 245760},
                            {42, 8704, 522240},    {50, 22080, 589824},   {51, 36864, 983040},
                            {52, 36864, 2073600},  {60, 139264, 4177920}, {61, 139264, 8355840},
                            {62, 139264, 16711680}};

// Pictures larger than the default size (1080p, 4K) get the level their
// size and rate need, and a ceiling on the rate (about 0.2 bits a pixel,
// with two seconds' buffer) that players and video sites accept; at the
// default size and below the quality alone decides, as it always has.
void SetForSize(AVCodecContext* c, int fps)
{
    if (static_cast<long>(c->width) * c->height <=
        static_cast<long>(DefaultPictureWidth) * DefaultPictureHeight)
        return;
    const long blocks = static_cast<long>((c->width + 15) / 16) * ((c->height + 15) / 16);
    for (const Level& level : Levels) {
        if (blocks <= level.frameBlocks && blocks * fps <= level.blocksPerSecond) {
            c->level = level.idc;
            break;
        }
    }
    const double bitsPerSecond = 0.2 * c->width * c->height * fps;
    c->rc_max_rate = static_cast<int64_t>(bitsPerSecond);
    c->rc_buffer_size = static_cast<int>(std::min(2.0 * bitsPerSecond, 2e9));
}

// Tells the race check that a library wrote (or read) the picture's three
// planes: the luma at full height, the colour planes at half.
void NotePicture(const AVFrame* picture, bool written)
{
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? picture->height : (picture->height + 1) / 2;
        const size_t bytes = static_cast<size_t>(picture->linesize[plane]) * rows;
        if (written)
            RaceCheckWrite(picture->data[plane], bytes);
        else
            RaceCheckRead(picture->data[plane], bytes);
    }
}

} // namespace

bool PlatformVideoTrack::Open(const VideoWriterSettings& s, std::string& error)
{
    const AVCodec* found = avcodec_find_encoder_by_name("libx264");
    if (!found) {
        error = "no H.264 encoder (libx264) in this FFmpeg";
        return false;
    }
    const std::string outOfMemory = "cannot set up libx264 for " + mux.path + ": out of memory";
    width = s.width;
    height = s.height;
    encoder.codec.reset(avcodec_alloc_context3(found));
    if (!encoder.codec) {
        error = outOfMemory;
        return false;
    }
    AVCodecContext* c = encoder.codec.get();
    c->width = s.width;
    c->height = s.height;
    c->time_base = AVRational{1, s.fps};
    c->framerate = AVRational{s.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->thread_count = s.encoderThreads;
    // Threads on slices of each picture: the same video on every run, which
    // threads on whole pictures would not give.
    c->thread_type = FF_THREAD_SLICE;
    c->gop_size = KeyframeSeconds * s.fps;
    // Tagged, so that players do not guess the matrix from the picture size.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    if (mux.format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    SetForSize(c, s.fps);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", Preset, 0);
    av_dict_set(&options, "crf", Quality, 0);
    const int opened = avcodec_open2(c, found, &options);
    const DictionaryHandle unused(options); // what the encoder did not take
    if (opened < 0) {
        error = "cannot set up libx264 for " + mux.path + ": " + PlatformFFmpegErrorText(opened);
        return false;
    }
    converter.reset(sws_getContext(s.width, s.height, AV_PIX_FMT_RGB24, s.width, s.height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr,
                                   nullptr, nullptr));
    if (!converter) {
        error = "cannot convert RGB pictures for " + mux.path;
        return false;
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(converter.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    encoder.packet.reset(av_packet_alloc());
    if (!encoder.packet) {
        error = outOfMemory;
        return false;
    }
    for (FrameHandle& picture : ring.pictures) {
        picture.reset(av_frame_alloc());
        if (!picture) {
            error = outOfMemory;
            return false;
        }
        picture->format = c->pix_fmt;
        picture->width = s.width;
        picture->height = s.height;
        if (av_frame_get_buffer(picture.get(), 0) < 0) {
            error = outOfMemory;
            return false;
        }
    }
    const size_t frameBytes = static_cast<size_t>(s.width) * s.height * 3;
    const size_t slotCount = std::clamp(RingBytes / frameBytes, MinRing, MaxRing);
    ring.slots.assign(slotCount, std::vector<std::uint8_t>(frameBytes));
    return true;
}

bool PlatformVideoTrack::AddStream()
{
    encoder.stream = mux.AddStream(encoder.codec.get());
    if (!encoder.stream)
        return false;
    encoder.stream->avg_frame_rate = encoder.codec->framerate;
    return true;
}

void PlatformVideoTrack::Start()
{
    converting = std::thread([this] { ConvertFrames(); });
    encoding = std::thread([this] { EncodePictures(); });
}

bool PlatformVideoTrack::Give(const std::uint8_t* pixels)
{
    std::unique_lock<std::mutex> held(mux.lock);
    const auto size = static_cast<std::int64_t>(ring.slots.size());
    mux.changed.wait(held,
                     [this, size] { return ring.given - ring.converted < size || mux.failed; });
    if (mux.failed)
        return false;
    const std::int64_t index = ring.given;
    held.unlock();
    std::vector<std::uint8_t>& slot = ring.slots[static_cast<std::size_t>(index % size)];
    std::memcpy(slot.data(), pixels, slot.size());
    held.lock();
    ++ring.given;
    mux.changed.notify_all();
    return true;
}

void PlatformVideoTrack::Stop(bool abandon)
{
    if (!converting.joinable())
        return;
    {
        const std::lock_guard<std::mutex> held(mux.lock);
        ring.stopping = true;
        ring.abandoning = abandon;
    }
    mux.changed.notify_all();
    converting.join();
    encoding.join();
}

void PlatformVideoTrack::Drain()
{
    mux.Encode(encoder.codec.get(), nullptr, encoder.stream, encoder.packet.get());
}

// Frame k's RGB to picture k's YUV, once the picture k - PictureCount has
// been encoded. Ends when the caller has stopped and every frame given is
// converted.
void PlatformVideoTrack::ConvertFrames()
{
    std::unique_lock<std::mutex> held(mux.lock);
    for (;;) {
        mux.changed.wait(held, [this] {
            return (ring.converted < ring.given && ring.converted - ring.done < PictureCount) ||
                   (ring.converted == ring.given && ring.stopping);
        });
        if (ring.converted == ring.given)
            return;
        const std::int64_t index = ring.converted;
        const bool skip = mux.failed || ring.abandoning;
        held.unlock();
        if (!skip)
            Convert(ring.slots[static_cast<std::size_t>(index) % ring.slots.size()].data(),
                    ring.pictures[index % PictureCount].get());
        held.lock();
        ++ring.converted;
        mux.changed.notify_all();
    }
}

void PlatformVideoTrack::Convert(const std::uint8_t* pixels, AVFrame* picture)
{
    if (av_frame_make_writable(picture) < 0) {
        mux.Fail("cannot encode the pictures of " + mux.path + ": out of memory");
        return;
    }
    // Rows arrive bottom first; a negative stride hands them over top first.
    const int stride = width * 3;
    const std::uint8_t* rows[4] = {pixels + static_cast<size_t>(height - 1) * stride, nullptr,
                                   nullptr, nullptr};
    const int strides[4] = {-stride, 0, 0, 0};
    RaceCheckRead(pixels, static_cast<size_t>(height) * stride);
    sws_scale(converter.get(), rows, strides, 0, height, picture->data, picture->linesize);
    NotePicture(picture, true);
}

// Picture k into the encoder, once it is converted. Ends when the caller
// has stopped and every frame given is encoded.
void PlatformVideoTrack::EncodePictures()
{
    std::unique_lock<std::mutex> held(mux.lock);
    for (;;) {
        mux.changed.wait(held, [this] {
            return ring.done < ring.converted || (ring.done == ring.given && ring.stopping);
        });
        if (ring.done == ring.given)
            return;
        const std::int64_t index = ring.done;
        const bool skip = mux.failed || ring.abandoning;
        held.unlock();
        if (!skip) {
            AVFrame* picture = ring.pictures[index % PictureCount].get();
            picture->pts = index;
            NotePicture(picture, false);
            mux.Encode(encoder.codec.get(), picture, encoder.stream, encoder.packet.get());
        }
        held.lock();
        ++ring.done;
        mux.changed.notify_all();
    }
}
