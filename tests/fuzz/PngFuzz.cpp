// libFuzzer target for the PNG reader: any bytes must decode without a crash,
// a hang, a stray read or write or a huge allocation, into a picture the
// texture upload takes as it stands, or into nothing with a reason.
// Seeds: tests/fuzz/corpus/png (made by PngSeeds.py). Built with DEMO_FUZZING,
// which makes the reader ignore checksums.
#include "decoding/PlatformPng.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What PngTexture::Load relies on; a broken promise is a finding.
void Require(bool promise)
{
    if (!promise)
        std::abort();
}

void CheckUploadable(const PngImage& image)
{
    Require(image.error.empty());
    Require(image.width >= 1 && static_cast<std::uint32_t>(image.width) <= PngMaxSide);
    Require(image.height >= 1 && static_cast<std::uint32_t>(image.height) <= PngMaxSide);
    Require(image.depth == 1 || image.depth == 2 || image.depth == 4 || image.depth == 8 ||
            image.depth == 16);
    // The upload's choice: GL_RGBA for four channels, GL_RGB for anything
    // else, 8 bits a channel, rows one byte aligned. glTexImage2D reads that
    // many bytes whatever the vector holds.
    const size_t uploadChannels = image.channels == 4 ? 4 : 3;
    Require(image.channels == 3 || image.channels == 4);
    const size_t bytes = static_cast<size_t>(image.width) * image.height * uploadChannels;
    Require(bytes <= PngMaxDecodedBytes);
    Require(image.pixels.size() == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    PngImage image;
    if (PlatformReadPngMemory(data, size, image)) {
        CheckUploadable(image);
    } else {
        Require(!image.error.empty());
        Require(image.width == 0 && image.height == 0 && image.channels == 0);
        Require(image.pixels.empty());
    }
    return 0;
}
