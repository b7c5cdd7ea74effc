// The video reader fed from memory: it opens a clip as the file reader does,
// frame for frame, and both refuse clips beyond the limits with their reason.
// The clips are the fuzz target's seeds (tests/fuzz/corpus/video, made with
// the presentation's AVI writer) and an H.264 .mp4 written here, whose index
// sits at the end and makes the reader seek.
#include "FolderFiles.h"
#include "decoding/PlatformVideo.h"
#include "encoding/PlatformVideoWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int Side = 16;
const std::string Seeds = "tests/fuzz/corpus/video/";

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Noise, fresh in every frame, so that the file runs to many of the reader's
// buffers and a step back from the end has to seek back to the key frame at
// the start.
std::string WriteMp4()
{
    const std::string path = ::testing::TempDir() + "video_memory.mp4";
    VideoWriterSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.fps = 25;
    settings.encoderThreads = 1;
    std::string error;
    PlatformVideoWriterHandle writer = PlatformOpenVideoWriter(path.c_str(), settings, error);
    EXPECT_TRUE(writer) << error;
    if (!writer)
        return path;
    std::vector<std::uint8_t> pixels(64 * 64 * 3);
    std::uint32_t state = 1;
    for (int frame = 0; frame < 30; ++frame) {
        for (std::uint8_t& p : pixels) {
            state = state * 1664525u + 1013904223u;
            p = static_cast<std::uint8_t>(state >> 24);
        }
        EXPECT_TRUE(PlatformWriteVideoFrame(writer.get(), pixels.data(), pixels.size()));
    }
    EXPECT_TRUE(PlatformFinishVideoWriter(writer.get(), error)) << error;
    return path;
}

struct Opened {
    VideoOpenResult result = VideoNoStream;
    VideoInfo info;
    PlatformVideoHandle video;
};

Opened OpenFile(const std::string& path)
{
    Opened o;
    o.result = PlatformOpenVideo(path.c_str(), Side, o.video, o.info);
    return o;
}

Opened OpenMemory(const std::string& path)
{
    Opened o;
    Bytes bytes = ReadAll(path);
    o.result = PlatformOpenVideoMemory(bytes.data(), bytes.size(), Side, o.video, o.info);
    // The reader keeps its own copy: the caller's bytes may go at once.
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    return o;
}

class VideoFromMemory : public ::testing::TestWithParam<std::string> {};

// The frames asked for as the montage asks: forwards, then back from the end.
TEST_P(VideoFromMemory, OpensAndDecodesAsTheFileDoes)
{
    const std::string path = GetParam() == "mp4" ? WriteMp4() : Seeds + GetParam();
    Opened file = OpenFile(path);
    Opened memory = OpenMemory(path);
    ASSERT_EQ(file.result, VideoOpened) << path << ": " << file.info.error;
    ASSERT_EQ(memory.result, VideoOpened) << path << ": " << memory.info.error;
    EXPECT_EQ(memory.info.width, file.info.width);
    EXPECT_EQ(memory.info.height, file.info.height);
    EXPECT_EQ(memory.info.frameCount, file.info.frameCount);
    EXPECT_DOUBLE_EQ(memory.info.durationMs, file.info.durationMs);
    EXPECT_TRUE(memory.info.error.empty());
    ASSERT_GE(file.info.frameCount, 3);

    const int n = file.info.frameCount;
    int decoded = 0;
    for (int index : {0, 1, 2, n - 1, n - 2, 1, 0}) {
        Bytes fromFile(Side * Side * 3, 0), fromMemory(Side * Side * 3, 0);
        const bool fileOk = PlatformDecodeFrame(file.video.get(), index, fromFile.data());
        const bool memoryOk = PlatformDecodeFrame(memory.video.get(), index, fromMemory.data());
        EXPECT_EQ(memoryOk, fileOk) << "frame " << index;
        EXPECT_EQ(fromMemory, fromFile) << "frame " << index;
        decoded += fileOk;
    }
    // The cut clip loses its last frame; every other frame decodes.
    EXPECT_GE(decoded, 5);
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoFromMemory,
                         ::testing::Values("frames3_16x16.avi", "frames6_24x8_10fps.avi",
                                           "truncated.avi", "mp4"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

struct Refusal {
    const char* file;
    VideoOpenResult result;
    const char* reason;
};

TEST(VideoLimits, RefusedClipsGiveTheirReasonFromFileAndMemory)
{
    const Refusal cases[] = {
        {"huge_size.avi", VideoNoStream, "too large: 20000 x 20000 (at most 8192 x 8192)"},
        {"huge_frame_count.avi", VideoNoStream, "too many frames: 2147483632 (at most 1000000)"},
        {"garbage.avi", VideoNoStream, "no video stream"},
    };
    for (const Refusal& c : cases) {
        for (bool fromMemory : {false, true}) {
            const Opened o = fromMemory ? OpenMemory(Seeds + c.file) : OpenFile(Seeds + c.file);
            const char* how = fromMemory ? " from memory" : " from the file";
            EXPECT_EQ(o.result, c.result) << c.file << how;
            EXPECT_EQ(o.info.error, c.reason) << c.file << how;
            EXPECT_FALSE(o.video) << c.file << how;
            EXPECT_EQ(o.info.width, 0) << c.file << how;
            EXPECT_EQ(o.info.frameCount, 0) << c.file << how;
        }
    }
}

TEST(VideoLimits, NothingToReadIsNoStream)
{
    PlatformVideoHandle video;
    VideoInfo info;
    EXPECT_EQ(PlatformOpenVideoMemory(nullptr, 0, Side, video, info), VideoNoStream);
    EXPECT_FALSE(info.error.empty());
    EXPECT_FALSE(video);
    EXPECT_EQ(PlatformOpenVideo("no/such/clip.avi", Side, video, info), VideoNoStream);
    EXPECT_EQ(info.error, "cannot open: No such file or directory");
}

// A playlist names other files; a clip in memory may not reach into the file
// system through one, although the name is one a file's playlist may use.
TEST(VideoLimits, APlaylistInMemoryOpensNothing)
{
    const std::string playlist = "ffconcat version 1.0\nfile '" + Seeds + "frames3_16x16.avi'\n";
    const Bytes bytes(playlist.begin(), playlist.end());
    PlatformVideoHandle video;
    VideoInfo info;
    EXPECT_EQ(PlatformOpenVideoMemory(bytes.data(), bytes.size(), Side, video, info),
              VideoNoStream);
    EXPECT_FALSE(video);
    EXPECT_FALSE(info.error.empty());
}

// Run from the source folder, as the test command does. Each input opens or
// is refused, and gives its frames or not, in milliseconds; the bound is
// loose because under AddressSanitizer a length field claiming gigabytes,
// which FFmpeg reserves unfilled, costs a second or two.
TEST(VideoLimits, FuzzRegressionsOpenOrFailCleanly)
{
    const std::vector<std::string> files = FilesIn("tests/fuzz/regressions/video");
    ASSERT_FALSE(files.empty()) << "run from the source folder";
    for (const std::string& path : files) {
        const auto start = std::chrono::steady_clock::now();
        Opened o = OpenMemory(path);
        EXPECT_EQ(o.result == VideoOpened, o.info.error.empty()) << path << o.info.error;
        if (o.video) {
            Bytes pixels(Side * Side * 3);
            const int n = std::max(o.info.frameCount, 1);
            for (int index : {0, 1, n - 1, 0})
                if (index < n)
                    PlatformDecodeFrame(o.video.get(), index, pixels.data());
        }
        EXPECT_LT(MillisecondsSince(start), 5000.0) << path;
    }
}

} // namespace
