// The video writer and the music decoder, checked by reading their output
// back with libavformat/libavcodec (the videos) and against exact PCM and
// libvorbisfile (the music).
#include "FolderFiles.h"
#include "TempFolder.h"
#include "decoding/PlatformAudioDecode.h"
#include "encoding/PlatformVideoWriter.h"
#include "platform/PlatformPartialFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// ---- Pictures that say which frame they are --------------------------------

// In display orientation: a white strip along the top, the frame's index as
// six white or black squares, a red square. Everything else black.
struct Layout {
    int cell;
    explicit Layout(int height) : cell(height / 8) {}
    int BitX(int bit) const { return cell + bit * cell * 3 / 2; }
    int BitY() const { return 3 * cell; }
    int RedX() const { return cell; }
    int RedY() const { return 5 * cell; }
    int StripRows() const { return cell / 2; }
};

constexpr int IndexBits = 6;

// Written into the caller's one buffer, bottom row first, as glReadPixels does.
void DrawFrame(int width, int height, int index, std::vector<std::uint8_t>& pixels)
{
    pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    auto paint = [&](int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                std::uint8_t* p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
                p[0] = r;
                p[1] = g;
                p[2] = b;
            }
    };
    const Layout layout(height);
    paint(0, 0, width, layout.StripRows(), 255, 255, 255);
    for (int bit = 0; bit < IndexBits; ++bit)
        if (index & (1 << bit))
            paint(layout.BitX(bit), layout.BitY(), layout.cell, layout.cell, 255, 255, 255);
    paint(layout.RedX(), layout.RedY(), layout.cell, layout.cell, 255, 0, 0);
}

struct DecodedPicture {
    double time = 0; // seconds
    int index = -1;  // read from the squares
    bool upright = false;
    bool red = false;
};

// Mean of plane over the middle half of a box given in luma coordinates.
double Mean(const AVFrame* frame, int plane, int x0, int y0, int side)
{
    const int shift = plane == 0 ? 0 : 1;
    const int from = (x0 + side / 4) >> shift, to = (x0 + side * 3 / 4) >> shift;
    const int top = (y0 + side / 4) >> shift, bottom = (y0 + side * 3 / 4) >> shift;
    double sum = 0;
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = from; x < to; ++x, ++count)
            sum += frame->data[plane][y * frame->linesize[plane] + x];
    return sum / count;
}

DecodedPicture ReadPicture(const AVFrame* frame, double time)
{
    const Layout layout(frame->height);
    DecodedPicture picture;
    picture.time = time;
    picture.index = 0;
    for (int bit = 0; bit < IndexBits; ++bit)
        if (Mean(frame, 0, layout.BitX(bit), layout.BitY(), layout.cell) > 128)
            picture.index |= 1 << bit;
    const int strip = layout.StripRows();
    picture.upright =
        Mean(frame, 0, 0, 0, strip) > 200 && Mean(frame, 0, 0, frame->height - strip, strip) < 40;
    // Red has Cr high and Cb low; with red and blue swapped it would be the reverse.
    picture.red = Mean(frame, 2, layout.RedX(), layout.RedY(), layout.cell) > 200 &&
                  Mean(frame, 1, layout.RedX(), layout.RedY(), layout.cell) < 128;
    return picture;
}

// ---- Reading a written file back, as a player would -----------------------

struct ReadBack {
    bool opened = false;
    int videoStreams = 0;
    int audioStreams = 0;
    AVCodecID videoCodec = AV_CODEC_ID_NONE;
    AVCodecID audioCodec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    std::int64_t containerFrames = 0; // 0 when the container does not say
    std::vector<DecodedPicture> pictures;
    int audioRate = 0;
    double audioDuration = -1; // seconds, as the container states it; -1 when it does not
    double audioStart = 0;     // seconds, of the first decoded sample
    std::vector<float> sound;  // the first channel, as decoded
};

struct Stream {
    AVCodecContext* codec = nullptr;
    int index = -1;
    AVRational timeBase{1, 1};
};

ReadBack Read(const std::string& path)
{
    ReadBack result;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0)
        return result;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return result;
    }
    result.opened = true;
    Stream video, audio;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        const bool isVideo = s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        const bool isAudio = s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        result.videoStreams += isVideo;
        result.audioStreams += isAudio;
        Stream* target = isVideo ? &video : isAudio ? &audio : nullptr;
        if (!target || target->index >= 0)
            continue;
        const AVCodec* decoder = avcodec_find_decoder(s->codecpar->codec_id);
        target->codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(target->codec, s->codecpar);
        avcodec_open2(target->codec, decoder, nullptr);
        target->index = static_cast<int>(i);
        target->timeBase = s->time_base;
        if (isVideo) {
            result.videoCodec = s->codecpar->codec_id;
            result.width = s->codecpar->width;
            result.height = s->codecpar->height;
            result.containerFrames = s->nb_frames;
        } else {
            result.audioCodec = s->codecpar->codec_id;
            result.audioRate = s->codecpar->sample_rate;
            if (s->duration != AV_NOPTS_VALUE)
                result.audioDuration = s->duration * av_q2d(s->time_base);
        }
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&](Stream& s) {
        while (avcodec_receive_frame(s.codec, frame) == 0) {
            const double time = frame->best_effort_timestamp * av_q2d(s.timeBase);
            if (&s == &video) {
                result.pictures.push_back(ReadPicture(frame, time));
            } else {
                if (result.sound.empty())
                    result.audioStart = time;
                const float* first = reinterpret_cast<const float*>(frame->extended_data[0]);
                result.sound.insert(result.sound.end(), first, first + frame->nb_samples);
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        for (Stream* s : {&video, &audio})
            if (s->codec && packet->stream_index == s->index) {
                avcodec_send_packet(s->codec, packet);
                drain(*s);
            }
        av_packet_unref(packet);
    }
    for (Stream* s : {&video, &audio})
        if (s->codec) {
            avcodec_send_packet(s->codec, nullptr);
            drain(*s);
            avcodec_free_context(&s->codec);
        }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return result;
}

// ---- Writing --------------------------------------------------------------

// Hands sound over in sizes that never line up with the encoder's frames.
bool WriteAudioUnevenly(PlatformVideoWriter* writer, const std::vector<std::int16_t>& samples,
                        int channels, size_t from, size_t to)
{
    static const size_t Sizes[] = {1, 1023, 1025, 700, 4096};
    size_t turn = 0;
    while (from < to) {
        const size_t n = std::min(Sizes[turn++ % 5], to - from);
        if (!PlatformWriteAudio(writer, &samples[from * channels], static_cast<int>(n)))
            return false;
        from += n;
    }
    return true;
}

// The file's extension: the container.
class VideoWriterContainers : public ::testing::TestWithParam<const char*> {};

// Two seconds at 30 frames a second, with a click in the sound at frame 37:
// every frame comes back once, in order, upright and in its colours, and the
// click is heard when frame 37 is shown.
TEST_P(VideoWriterContainers, EveryFrameInOrderAndTheSoundInStep)
{
    VideoWriterSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.fps = 30;
    const int frames = 60, clickFrame = 37;
    const int rate = settings.audioRate, channels = settings.audioChannels;
    const size_t soundFrames = static_cast<size_t>(rate) * frames / settings.fps;
    std::vector<std::int16_t> sound(soundFrames * channels, 0);
    const size_t click = static_cast<size_t>(rate) * clickFrame / settings.fps;
    for (size_t i = click; i < click + 64; ++i)
        for (int c = 0; c < channels; ++c)
            sound[i * channels + c] = 30000;

    const std::string path = ::testing::TempDir() + "writer_sync" + GetParam();
    std::string error;
    PlatformVideoWriterHandle writer = PlatformOpenVideoWriter(path.c_str(), settings, error);
    ASSERT_TRUE(writer) << error;
    std::vector<std::uint8_t> pixels; // one buffer, redrawn at once: the writer keeps a copy
    for (int k = 0; k < frames; ++k) {
        DrawFrame(settings.width, settings.height, k, pixels);
        ASSERT_TRUE(PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size()));
        ASSERT_TRUE(WriteAudioUnevenly(writer.get(), sound, channels, soundFrames * k / frames,
                                       soundFrames * (k + 1) / frames));
    }
    ASSERT_TRUE(PlatformFinishVideoWriter(writer.get(), error)) << error;
    EXPECT_EQ(error, "");
    writer.reset();

    const ReadBack file = Read(path);
    ASSERT_TRUE(file.opened) << path;
    EXPECT_EQ(file.videoStreams, 1);
    EXPECT_EQ(file.audioStreams, 1);
    EXPECT_EQ(file.videoCodec, AV_CODEC_ID_H264);
    EXPECT_EQ(file.audioCodec, AV_CODEC_ID_AAC);
    EXPECT_EQ(file.width, settings.width);
    EXPECT_EQ(file.height, settings.height);
    if (file.containerFrames != 0) {
        EXPECT_EQ(file.containerFrames, frames);
    }
    ASSERT_EQ(file.pictures.size(), static_cast<size_t>(frames));
    const double frameTime = 1.0 / settings.fps;
    for (int k = 0; k < frames; ++k) {
        const DecodedPicture& p = file.pictures[k];
        EXPECT_EQ(p.index, k);
        EXPECT_TRUE(p.upright) << "frame " << k;
        EXPECT_TRUE(p.red) << "frame " << k;
        EXPECT_NEAR(p.time - file.pictures[0].time, k * frameTime, 0.001) << "frame " << k;
    }

    // A player starts both tracks on one clock: the sound's stamps already
    // step over the encoder's priming, or it plays before the first picture.
    ASSERT_EQ(file.audioRate, rate);
    ASSERT_FALSE(file.sound.empty());
    const double videoStart = file.pictures[0].time;
    const double soundEnd = file.audioStart + static_cast<double>(file.sound.size()) / rate;
    const double aacFrame = 1024.0 / rate;
    const double soundLength = static_cast<double>(soundFrames) / rate;
    if (file.audioDuration >= 0) { // .mp4 and .mov: trimmed to the sample
        EXPECT_NEAR(file.audioDuration, soundLength, 0.5 / rate);
    }
    // Decoders give whole AAC frames: at most one frame longer, never shorter.
    EXPECT_GE(soundEnd - videoStart, soundLength - 0.5 / rate);
    EXPECT_LT(soundEnd - videoStart, soundLength + aacFrame);
    const auto loudest =
        std::max_element(file.sound.begin(), file.sound.end(),
                         [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_GT(std::fabs(*loudest), 0.5f);
    const double clickTime = file.audioStart + (loudest - file.sound.begin()) / double(rate);
    const double offset = clickTime - file.pictures[clickFrame].time;
    RecordProperty("clickAfterItsFrameMs", std::to_string(offset * 1000.0));
    // Far tighter than a frame: the encoder's priming mishandled would put
    // the sound one AAC frame (23 ms) late, less than a frame at 30 fps.
    EXPECT_NEAR(offset, 0.0, 0.002);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Mp4MkvMov, VideoWriterContainers,
                         ::testing::Values(".mp4", ".mkv", ".mov"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Stopping early: Finish after three frames of the default 800x600 gives a
// file with those three frames and no sound, playable to the end.
TEST(VideoWriter, FinishAfterThreeFramesGivesThoseThree)
{
    const VideoWriterSettings settings;
    const std::string path = ::testing::TempDir() + "writer_three.mp4";
    std::string error;
    PlatformVideoWriterHandle writer = PlatformOpenVideoWriter(path.c_str(), settings, error);
    ASSERT_TRUE(writer) << error;
    std::vector<std::uint8_t> pixels;
    for (int k = 0; k < 3; ++k) {
        DrawFrame(settings.width, settings.height, k, pixels);
        ASSERT_TRUE(PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size()));
    }
    ASSERT_TRUE(PlatformFinishVideoWriter(writer.get(), error)) << error;
    writer.reset();

    const ReadBack file = Read(path);
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.width, 800);
    EXPECT_EQ(file.height, 600);
    ASSERT_EQ(file.pictures.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(file.pictures[k].index, k);
    EXPECT_TRUE(file.sound.empty());
    std::remove(path.c_str());
}

// ---- The file under its own name -----------------------------------------

// The whole file, or "(none)" when it cannot be read.
std::string VideoFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "(none)";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PutVideoFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A few frames of 160x120 with their sound; false when the writer refused one.
bool WriteSmallVideo(PlatformVideoWriter* writer, int frames)
{
    std::vector<std::uint8_t> pixels;
    const std::vector<std::int16_t> sound(2 * 735, 1000);
    for (int k = 0; k < frames; ++k) {
        DrawFrame(160, 120, k, pixels);
        if (!PlatformWriteVideoFrame(writer, pixels.data(), pixels.size()) ||
            !PlatformWriteAudio(writer, sound.data(), 735))
            return false;
    }
    return true;
}

VideoWriterSettings SmallVideo()
{
    VideoWriterSettings settings;
    settings.width = 160;
    settings.height = 120;
    return settings;
}

// A writer given up on (an error elsewhere), whether or not frames and sound
// were written, takes its partial file with it and leaves the name as it
// was: empty, or holding the video made before, byte for byte. While it
// writes, only the partial file changes, so a process killed then leaves
// the older video too.
TEST(VideoWriter, AbandonedWriterLeavesWhatWasThere)
{
    const std::string older = "an older video, kept whole";
    for (const bool there : {false, true})
        for (const int frames : {0, 10}) {
            SCOPED_TRACE(::testing::Message() << frames << " frames, older video " << there);
            const std::string path = ::testing::TempDir() + "writer_abandoned.mkv";
            const std::string partial = PlatformPartialName(path);
            std::remove(path.c_str());
            if (there)
                PutVideoFileBytes(path, older);
            std::string error;
            PlatformVideoWriterHandle writer =
                PlatformOpenVideoWriter(path.c_str(), SmallVideo(), error);
            ASSERT_TRUE(writer) << error;
            ASSERT_TRUE(WriteSmallVideo(writer.get(), frames));
            EXPECT_TRUE(Exists(partial));
            EXPECT_EQ(VideoFileBytes(path), there ? older : "(none)");
            writer.reset();
            EXPECT_FALSE(Exists(partial));
            EXPECT_EQ(VideoFileBytes(path), there ? older : "(none)");
            std::remove(path.c_str());
        }
}

// Finished, the video takes its name in one step, over an older file too,
// and no partial file is left; a symbolic link at the name stays a link,
// and the file it names gets the video.
TEST(VideoWriter, FinishedVideoTakesItsName)
{
    const std::string temp = ::testing::TempDir();
    const std::string linked = temp + "writer_named_linked.mp4";
    const struct {
        const char* name;
        std::string path;
        const char* older; // null: nothing at path before
        bool link = false; // path is a link to linked
    } cases[] = {
        {"a new name", temp + "writer_named_new.mp4", nullptr},
        {"over an older video", temp + "writer_named_older.mp4", "an older video"},
        {"through a link", temp + "writer_named_link.mp4", "an older video", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(c.path.c_str());
        std::remove(linked.c_str());
        const std::string file = c.link ? linked : c.path;
        if (c.older)
            PutVideoFileBytes(file, c.older);
        if (c.link && !MakeSymlink(linked, c.path)) {
#ifdef _WIN32
            continue; // links are for administrators there
#else
            FAIL() << "cannot link " << c.path;
#endif
        }
        std::string error;
        PlatformVideoWriterHandle writer =
            PlatformOpenVideoWriter(c.path.c_str(), SmallVideo(), error);
        ASSERT_TRUE(writer) << error;
        ASSERT_TRUE(WriteSmallVideo(writer.get(), 2));
        ASSERT_TRUE(PlatformFinishVideoWriter(writer.get(), error)) << error;
        writer.reset();
        EXPECT_EQ(Read(c.path).pictures.size(), 2u);
        EXPECT_FALSE(Exists(PlatformPartialName(c.path)));
        EXPECT_FALSE(Exists(PlatformPartialName(file)));
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(c.path)), c.link);
        std::remove(c.path.c_str());
        std::remove(linked.c_str());
    }
}

// The name taken by a folder while the video was written: Finish fails and
// says so, naming the video as given, and removes the partial file.
TEST(VideoWriter, ANameTakenWhileWritingFailsTheFinish)
{
    const std::string path = ::testing::TempDir() + "writer_taken.mkv";
    std::remove(path.c_str());
    std::string error;
    PlatformVideoWriterHandle writer = PlatformOpenVideoWriter(path.c_str(), SmallVideo(), error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(WriteSmallVideo(writer.get(), 2));
    ASSERT_TRUE(std::filesystem::create_directory(path));
    EXPECT_FALSE(PlatformFinishVideoWriter(writer.get(), error));
    EXPECT_EQ(error, "cannot write " + path + ": Is a directory");
    writer.reset();
    EXPECT_FALSE(Exists(PlatformPartialName(path)));
    EXPECT_TRUE(std::filesystem::remove(path)) << "the folder stays, empty";
}

// A name the finished video could never take is refused at once, before
// any frame, and what is there is left as it was.
TEST(VideoWriter, WhatCannotBeReplacedIsRefused)
{
    const std::string folder = ::testing::TempDir() + "writer_folder.mp4";
    const std::string locked = ::testing::TempDir() + "writer_locked.mp4";
    std::filesystem::create_directory(folder);
    PutVideoFileBytes(locked, "a video made read-only");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const struct {
        std::string path, reason;
        bool rootMayWrite;
    } cases[] = {
        {folder, "Is a directory", false},
        {locked, "Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
#ifndef _WIN32
        if (c.rootMayWrite && geteuid() == 0)
            continue; // root writes any file, as it would have written this one in place
#endif
        const std::string before = VideoFileBytes(c.path);
        std::string error;
        EXPECT_FALSE(PlatformOpenVideoWriter(c.path.c_str(), SmallVideo(), error));
        EXPECT_EQ(error, "cannot write " + c.path + ": " + c.reason);
        EXPECT_EQ(VideoFileBytes(c.path), before);
        EXPECT_FALSE(Exists(PlatformPartialName(c.path)));
    }
    std::filesystem::remove(folder);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::remove(locked.c_str());
}

// A frame of any other size than the writer's is refused, not copied: the
// writer fails and says why, and leaves no file.
TEST(VideoWriter, AFrameOfTheWrongSizeFailsTheWriter)
{
    VideoWriterSettings settings;
    settings.width = 160;
    settings.height = 120;
    const std::string path = ::testing::TempDir() + "writer_wrong_size.mkv";
    std::string error;
    PlatformVideoWriterHandle writer = PlatformOpenVideoWriter(path.c_str(), settings, error);
    ASSERT_TRUE(writer) << error;
    std::vector<std::uint8_t> pixels;
    DrawFrame(settings.width, settings.height, 0, pixels);
    ASSERT_TRUE(PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size()));
    EXPECT_FALSE(PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size() - 3));
    EXPECT_FALSE(PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size()));
    EXPECT_FALSE(PlatformFinishVideoWriter(writer.get(), error));
    EXPECT_NE(error.find("a frame of 57597 bytes"), std::string::npos) << error;
    EXPECT_NE(error.find("160x120 frames hold 57600"), std::string::npos) << error;
    writer.reset();
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(PlatformPartialName(path)));
}

struct RefusalCase {
    const char* name;
    std::string path;
    VideoWriterSettings settings;
    std::string error;
};

VideoWriterSettings With(void (*change)(VideoWriterSettings&))
{
    VideoWriterSettings settings;
    change(settings);
    return settings;
}

// Everything that can go wrong before the first frame is refused at once,
// with one line that says what, and without leaving a file behind.
TEST(VideoWriter, RefusedWritersSayWhyAndLeaveNoFile)
{
    const std::string temp = ::testing::TempDir();
    const std::string missing = temp + "no/such/folder/night.mp4";
    const RefusalCase cases[] = {
        {"missing folder", missing, {}, "cannot write " + missing + ": No such file or directory"},
        {"unknown container",
         temp + "night.avi",
         {},
         "unknown video container .avi (use .mp4, .mkv or .mov)"},
        {"no container",
         temp + "night",
         {},
         temp + "night names no video container (use .mp4, .mkv or .mov)"},
        {"odd width", temp + "odd.mp4", With([](VideoWriterSettings& s) { s.width = 801; }),
         "cannot make a 801x600 video: width and height must be even and positive"},
        {"no height", temp + "flat.mp4", With([](VideoWriterSettings& s) { s.height = 0; }),
         "cannot make a 800x0 video: width and height must be even and positive"},
        {"still", temp + "still.mp4", With([](VideoWriterSettings& s) { s.fps = 0; }),
         "cannot make a video at 0 frames per second (1..240)"},
        {"too fast", temp + "fast.mp4", With([](VideoWriterSettings& s) { s.fps = 241; }),
         "cannot make a video at 241 frames per second (1..240)"},
        {"odd rate", temp + "rate.mp4", With([](VideoWriterSettings& s) { s.audioRate = 12345; }),
         "cannot put sound at 12345 samples per second into AAC"},
        {"no channels", temp + "mute.mp4",
         With([](VideoWriterSettings& s) { s.audioChannels = 0; }),
         "cannot make a video with 0 sound channels (1..8)"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const PlatformVideoWriterHandle writer =
            PlatformOpenVideoWriter(c.path.c_str(), c.settings, error);
        EXPECT_FALSE(writer);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(Exists(c.path));
        EXPECT_FALSE(Exists(PlatformPartialName(c.path)));
    }
}

// A folder nobody can create files in (/proc), whatever the user's rights.
TEST(VideoWriter, UnwritableFolderIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no folder closed to an administrator";
#endif
    std::string error;
    const PlatformVideoWriterHandle writer =
        PlatformOpenVideoWriter("/proc/night.mp4", VideoWriterSettings{}, error);
    EXPECT_FALSE(writer);
    EXPECT_EQ(error.rfind("cannot write /proc/night.mp4: ", 0), 0u) << error;
    EXPECT_FALSE(Exists("/proc/night.mp4"));
}

// A disk that fills up while frames are being written (the partial file a
// link to /dev/full, where every write fails): the writer stops taking
// frames and sound, Finish says why, names the video as given, removes what
// was written, and leaves the older video under the name byte for byte.
TEST(VideoWriter, FullDiskStopsTheWriterAndKeepsTheOlderVideo)
{
    if (!Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // Matroska writes nothing to the disk before the first packets; an
    // .mp4 would already fail in Open.
    const std::string path = ::testing::TempDir() + "writer_full.mkv";
    const std::string partial = PlatformPartialName(path);
    const std::string older = "an older video, kept whole";
    std::remove(path.c_str());
    PutVideoFileBytes(path, older);
    std::remove(partial.c_str());
    ASSERT_TRUE(MakeSymlink("/dev/full", partial));
    VideoWriterSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.fps = 1; // a key frame every other frame: the muxer writes out soon
    std::string error;
    PlatformVideoWriterHandle writer = PlatformOpenVideoWriter(path.c_str(), settings, error);
    ASSERT_TRUE(writer) << error;
    // Noise: big packets, so the muxer's buffer goes to the disk soon.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(settings.width) * settings.height * 3);
    std::uint32_t seed = 1;
    int taken = 0;
    for (; taken < 1000; ++taken) {
        for (std::uint8_t& p : pixels) {
            seed = seed * 1664525u + 1013904223u;
            p = static_cast<std::uint8_t>(seed >> 24);
        }
        if (!PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size()))
            break;
    }
    EXPECT_LT(taken, 1000);
    const std::vector<std::int16_t> sound(2 * 1024, 1000);
    EXPECT_FALSE(PlatformWriteAudio(writer.get(), sound.data(), 1024));
    EXPECT_FALSE(PlatformFinishVideoWriter(writer.get(), error));
    EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
    writer.reset();
    EXPECT_FALSE(Exists(partial));
    EXPECT_EQ(VideoFileBytes(path), older);
    std::remove(path.c_str());
}

// ---- The music as PCM -----------------------------------------------------

// A 16-bit PCM WAV file, written by hand.
std::string WriteWav(const char* name, int rate, int channels,
                     const std::vector<std::int16_t>& samples)
{
    const std::string path = ::testing::TempDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    auto u32 = [&](std::uint32_t v) {
        const unsigned char b[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, file);
    };
    auto u16 = [&](unsigned v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v),
                                    static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, file);
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fputs("RIFF", file);
    u32(36 + bytes);
    std::fputs("WAVEfmt ", file);
    u32(16);
    u16(1); // PCM
    u16(static_cast<unsigned>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<unsigned>(channels * 2));
    u16(16);
    std::fputs("data", file);
    u32(bytes);
    for (const std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    std::fclose(file);
    return path;
}

// Sample i of the left channel is Ramp(i), of the right -Ramp(i): never 0,
// so every sample shows where it came from and silence shows as 0.
std::int16_t Ramp(std::int64_t i) { return static_cast<std::int16_t>(i % 20000 + 1); }

struct StretchCase {
    unsigned startMs, lengthMs;
};

// Same rate and channels as the file: every sample is checked, so a start
// one sample off, a wrong length or noise past the end all show.
TEST(DecodeAudio, StretchesOfAWavAreExactToTheSample)
{
    const int rate = 44100;
    const std::int64_t fileFrames = 3 * rate;
    std::vector<std::int16_t> samples;
    for (std::int64_t i = 0; i < fileFrames; ++i) {
        samples.push_back(Ramp(i));
        samples.push_back(static_cast<std::int16_t>(-Ramp(i)));
    }
    const std::string path = WriteWav("decode_ramp.wav", rate, 2, samples);
    const StretchCase cases[] = {
        {0, 1000},    // from the top, no seek
        {1237, 1237}, // whole milliseconds that are not whole samples: 54551.7 of them
        {1234, 500},  // after a seek
        {2900, 500},  // running past the end
        {5000, 300},  // starting past the end
        {777, 0},     // nothing
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.startMs << " ms for " << c.lengthMs << " ms");
        std::vector<std::int16_t> out;
        std::string error;
        ASSERT_TRUE(PlatformDecodeAudio(path.c_str(), c.startMs, c.lengthMs, rate, 2, out, error))
            << error;
        EXPECT_EQ(error, "");
        const std::int64_t first = std::llround(c.startMs * 44.1);
        const std::int64_t count = std::llround(c.lengthMs * 44.1);
        ASSERT_EQ(out.size(), static_cast<size_t>(count * 2));
        int wrong = 0;
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t at = first + i;
            const std::int16_t left = at < fileFrames ? Ramp(at) : 0;
            if (out[i * 2] != left || out[i * 2 + 1] != -left)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    std::remove(path.c_str());
}

struct ConversionCase {
    int fileRate, fileChannels, rate, channels;
    unsigned startMs;
};

// Other rates and channel counts: the click still lands where its time says,
// within the resampler's filter, in every channel.
TEST(DecodeAudio, ClickStaysInPlaceThroughResampling)
{
    const ConversionCase cases[] = {
        {22050, 1, 44100, 2, 1000},
        {48000, 2, 44100, 1, 700},
        {44100, 2, 22050, 2, 0},
    };
    const double clickSeconds = 1.5;
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fileRate << " Hz x" << c.fileChannels << " to "
                                          << c.rate << " Hz x" << c.channels);
        // One loud sample: after resampling its peak stays on its time.
        std::vector<std::int16_t> samples(static_cast<size_t>(3 * c.fileRate * c.fileChannels));
        const size_t click = static_cast<size_t>(clickSeconds * c.fileRate);
        for (int ch = 0; ch < c.fileChannels; ++ch)
            samples[click * c.fileChannels + ch] = 30000;
        const std::string path = WriteWav("decode_click.wav", c.fileRate, c.fileChannels, samples);
        std::vector<std::int16_t> out;
        std::string error;
        ASSERT_TRUE(
            PlatformDecodeAudio(path.c_str(), c.startMs, 2000, c.rate, c.channels, out, error))
            << error;
        ASSERT_EQ(out.size(), static_cast<size_t>(2 * c.rate * c.channels));
        const double expected = (clickSeconds - c.startMs / 1000.0) * c.rate;
        for (int ch = 0; ch < c.channels; ++ch) {
            size_t loudest = 0;
            for (size_t i = 0; i < out.size() / c.channels; ++i)
                if (std::abs(out[i * c.channels + ch]) > std::abs(out[loudest * c.channels + ch]))
                    loudest = i;
            EXPECT_NEAR(static_cast<double>(loudest), expected, 1.0) << "channel " << ch;
        }
        std::remove(path.c_str());
    }
}

// The resampler holds back the last few samples until it is told the music
// has ended: they are there, and silence follows them.
TEST(DecodeAudio, ResampledMusicRunsToItsLastSample)
{
    const std::string path =
        WriteWav("decode_level.wav", 22050, 1, std::vector<std::int16_t>(22050, 10000));
    std::vector<std::int16_t> out;
    std::string error;
    ASSERT_TRUE(PlatformDecodeAudio(path.c_str(), 500, 1000, 44100, 1, out, error)) << error;
    ASSERT_EQ(out.size(), 44100u);
    const auto end = out.begin() + 22050; // the music's end, half a second in
    EXPECT_EQ(
        std::count_if(out.begin(), end, [](std::int16_t s) { return std::abs(s - 10000) > 50; }),
        0);
    EXPECT_EQ(std::count(end, out.end(), 0), out.end() - end);
    std::remove(path.c_str());
}

// The presentation's own music against libvorbisfile, an independent Vorbis
// decoder: the stretch starts on the same sample, wherever the seek lands
// (some starts fall where the Ogg stamps are off), and ends in silence.
TEST(DecodeAudio, MusicStartsOnTheSameSampleAsLibvorbisfile)
{
    const char* path = "data/music/nightdrive.ogg";
    OggVorbis_File ogg;
    if (ov_fopen(path, &ogg) != 0)
        GTEST_SKIP() << path << " is made by the build (generate_assets); run from the source tree";
    const std::int64_t total = ov_pcm_total(&ogg, -1);
    const unsigned startsMs[] = {0, 499, 501, 35190, 35936, 36682, 60000, 146700};
    for (const unsigned startMs : startsMs) {
        SCOPED_TRACE(::testing::Message() << "from " << startMs << " ms");
        const std::int64_t first = (static_cast<std::int64_t>(startMs) * 44100 + 500) / 1000;
        const std::int64_t count = 250 * 441 / 10;
        std::vector<std::int16_t> reference(static_cast<size_t>(count * 2), 0);
        if (first < total) {
            ASSERT_EQ(ov_pcm_seek(&ogg, first), 0);
            char* into = reinterpret_cast<char*>(reference.data());
            long left = static_cast<long>(reference.size() * 2);
            int section = 0;
            for (long got; left > 0 && (got = ov_read(&ogg, into, left, 0, 2, 1, &section)) > 0;) {
                into += got;
                left -= got;
            }
        }
        std::vector<std::int16_t> out;
        std::string error;
        ASSERT_TRUE(PlatformDecodeAudio(path, startMs, 250, 44100, 2, out, error)) << error;
        ASSERT_EQ(out.size(), reference.size());
        int largest = 0;
        for (size_t i = 0; i < out.size(); ++i)
            largest = std::max(largest, std::abs(out[i] - reference[i]));
        // Two float decoders round a little differently; a shift by even
        // one sample would differ by thousands.
        EXPECT_LE(largest, 2);
    }
    ov_clear(&ogg);
}

// A capture goes on without its music: the track is silence of the right length.
TEST(DecodeAudio, UnreadableMusicGivesSilenceAndSaysWhy)
{
    const std::string notSound = ::testing::TempDir() + "decode_not_sound.ogg";
    std::FILE* file = std::fopen(notSound.c_str(), "wb");
    std::fputs("LoadMusic nightdrive.ogg 125 4\n", file);
    std::fclose(file);
    const struct {
        std::string path, reason;
    } cases[] = {
        {"data/music/x.ogg", "No such file or directory"},
        {notSound, "not a sound file, or a damaged one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::int16_t> out(5, 7);
        std::string error;
        EXPECT_FALSE(PlatformDecodeAudio(c.path.c_str(), 2000, 1500, 48000, 2, out, error));
        EXPECT_EQ(error, "cannot read the music " + c.path + ": " + c.reason);
        ASSERT_EQ(out.size(), 1500u * 48 * 2);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0), static_cast<long>(out.size()));
    }
    std::remove(notSound.c_str());
}

} // namespace
