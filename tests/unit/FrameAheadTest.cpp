// The decode-ahead thread of a clip without GL: the caller shows frames as
// a clip's texture does (take the frame decoded ahead, or decode it itself,
// then ask for the next) while the thread decodes, and starts, stops and
// drops the thread with a decode in flight. The thread test build runs these
// under ThreadSanitizer.
#include "gltextures/FrameAhead.h"
#include "decoding/PlatformVideo.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int AheadSide = 16;
const char* const AheadClip = "tests/fuzz/corpus/video/frames6_24x8_10fps.avi";

using AheadPicture = std::vector<std::uint8_t>;

// Every frame of the clip decoded on its own, as RGBA.
std::vector<AheadPicture> ReferenceFrames(int& count)
{
    PlatformVideoHandle video;
    VideoInfo info;
    std::vector<AheadPicture> frames;
    count = 0;
    if (PlatformOpenVideo(AheadClip, AheadSide, video, info) != VideoOpened)
        return frames;
    count = info.frameCount;
    for (int i = 0; i < count; ++i) {
        frames.emplace_back(static_cast<size_t>(AheadSide) * AheadSide * 4);
        if (!PlatformDecodeFrame(video.get(), i, frames.back().data(), VideoRgba))
            frames.back().clear();
    }
    return frames;
}

AheadPicture PictureOf(const FrameAhead& ahead, int bytesPerPixel)
{
    const std::uint8_t* p = ahead.Picture();
    return AheadPicture(p, p + static_cast<size_t>(AheadSide) * AheadSide * bytesPerPixel);
}

PlatformVideoHandle OpenAheadClip()
{
    PlatformVideoHandle video;
    VideoInfo info;
    EXPECT_EQ(PlatformOpenVideo(AheadClip, AheadSide, video, info), VideoOpened) << info.error;
    return video;
}

// Shows frame after frame as a clip's texture does: ping-pong through the
// clip, asking ahead for the next frame, with a jump now and then that the
// request did not foresee. Every picture shown is the frame asked for,
// whether the thread or the caller decoded it.
TEST(FrameAhead, ShowsEveryFrameAskedForWhoeverDecodedIt)
{
    int count = 0;
    const std::vector<AheadPicture> reference = ReferenceFrames(count);
    ASSERT_GE(count, 4) << AheadClip;
    for (int i = 0; i < count; ++i) {
        ASSERT_FALSE(reference[i].empty()) << "frame " << i;
        // A wrong frame shown must not look like the right one.
        for (int j = 0; j < i; ++j)
            ASSERT_NE(reference[i], reference[j]) << "frames " << j << " and " << i;
    }

    PlatformVideoHandle video = OpenAheadClip();
    ASSERT_TRUE(video);
    FrameAhead ahead;
    ahead.Start(video.get(), AheadSide, VideoRgba);
    int taken = 0, decodedHere = 0, frame = 0, step = 1;
    for (int shown = 0; shown < 300; ++shown) {
        bool decoded = false;
        if (ahead.Take(frame, decoded)) {
            ++taken;
        } else {
            decoded = ahead.Decode(frame);
            ++decodedHere;
        }
        ASSERT_TRUE(decoded) << "frame " << frame << " at step " << shown;
        ASSERT_EQ(PictureOf(ahead, 4), reference[frame])
            << "frame " << frame << " at step " << shown;
        if (frame + step < 0 || frame + step >= count)
            step = -step;
        const int next = frame + step;
        ahead.Request(next);
        // The rest of the frame is drawn meanwhile, for a time that varies:
        // the next Take finds the decode not started, running or done.
        std::this_thread::sleep_for(std::chrono::microseconds(shown % 5 * 60));
        // Every seventh frame the position jumps past the frame asked for.
        frame = shown % 7 == 6 ? (next + 2) % count : next;
    }
    EXPECT_GT(taken, 200);
    EXPECT_GT(decodedHere, 20);
}

// Starting again, stopping and destroying wait for a decode in flight and
// forget its frame; a frame past the end is had by neither side.
TEST(FrameAhead, StartStopAndEndWhileADecodeRuns)
{
    PlatformVideoHandle first = OpenAheadClip();
    PlatformVideoHandle second = OpenAheadClip();
    ASSERT_TRUE(first && second);
    const AheadPicture black(static_cast<size_t>(AheadSide) * AheadSide * 3, 0);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        FrameAhead ahead;
        bool decoded = true;
        ahead.Start(first.get(), AheadSide, VideoRgba);
        ahead.Request(2);
        // A clip loaded again: the new picture is black, the old frame gone.
        ahead.Start(second.get(), AheadSide, VideoRgb);
        EXPECT_FALSE(ahead.Take(2, decoded));
        EXPECT_EQ(PictureOf(ahead, 3), black);

        ahead.Request(100);
        ASSERT_TRUE(ahead.Take(100, decoded));
        EXPECT_FALSE(decoded);
        EXPECT_EQ(PictureOf(ahead, 3), black);

        ahead.Request(1);
        ahead.Stop();
        EXPECT_FALSE(ahead.Take(1, decoded));
        ahead.Request(1); // stopped: nothing to decode from
        EXPECT_FALSE(ahead.Take(1, decoded));

        ahead.Start(first.get(), AheadSide, VideoRgba);
        ahead.Request(3 + round % 3); // left in flight for the destructor
    }
}

} // namespace
