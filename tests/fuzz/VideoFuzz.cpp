// libFuzzer target for the video reader: any bytes, read from memory through
// FFmpeg's custom I/O, must open or be refused without a crash, a hang or a
// stray read or write, and then give frames as the montage asks for them:
// forwards from the start, then backwards from the end.
// Seeds: tests/fuzz/corpus/video (made by VideoSeeds.cpp).
#include "decoding/PlatformVideo.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Small, to keep each input fast; the montage's textures use 512.
constexpr int Side = 32;

// What AviTexture relies on; a broken promise is a finding.
void Require(bool promise)
{
    if (!promise)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A length field may make FFmpeg ask for gigabytes it never fills. That
    // costs nothing without sanitizers, but seconds of shadow memory with
    // them, and past libFuzzer's own limit it counts as a crash. Capped, the
    // request fails as it would on a machine without overcommit; the largest
    // picture a clip may have still fits.
    av_max_alloc(size_t{256} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    PlatformVideoHandle video;
    VideoInfo info;
    const VideoOpenResult result = PlatformOpenVideoMemory(data, size, Side, video, info);
    if (result != VideoOpened) {
        Require(!video && !info.error.empty());
        return 0;
    }
    Require(video && info.error.empty());
    Require(info.width >= 0 && info.width <= VideoMaxSide);
    Require(info.height >= 0 && info.height <= VideoMaxSide);
    Require(info.frameCount >= 0 && info.frameCount <= VideoMaxFrames);
    Require(info.durationMs >= 0.0);

    // A clip of unknown length stays on its first frame. Eight decodes at
    // most: three forwards, the turn at the end, three back, one jump.
    const int n = std::max(info.frameCount, 1);
    const int steps[] = {0, 1, 2, n - 1, n - 2, n - 3, n / 2, 0};
    const std::uint8_t untouched = 0xA5;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(Side) * Side * 3, untouched);
    for (int index : steps) {
        if (index < 0 || index >= n)
            continue;
        std::vector<std::uint8_t> before = pixels;
        if (!PlatformDecodeFrame(video.get(), index, pixels.data()))
            Require(pixels == before); // the previous picture stays on screen
    }
    return 0;
}
