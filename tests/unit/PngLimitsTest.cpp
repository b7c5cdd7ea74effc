// The PNG reader's limits: oversized headers, lying chunk lengths, cut and
// foreign files are refused quickly with their reason and without
// allocating what the file claims; the inputs fuzzing once broke it with
// (tests/fuzz/regressions/png) load or fail the same way.
#include "FolderFiles.h"
#include "decoding/PlatformPng.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // the tests beside this one in a unit use std::min
#endif
#include <windows.h>
// windows.h first
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const std::uint8_t* data, size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk with a right checksum; statedLength, when given, replaces only
// the length field.
Bytes Chunk(const char* type, const Bytes& data, std::int64_t statedLength = -1)
{
    Bytes out;
    Put32(out, statedLength >= 0 ? static_cast<std::uint32_t>(statedLength)
                                 : static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + 4, out.size() - 4));
    return out;
}

const Bytes Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The signature, a header and an empty image data chunk: enough for the
// reader to learn the size, and nothing to decode.
Bytes HeaderOnly(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                 std::uint8_t colorType)
{
    Bytes header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(), {depth, colorType, 0, 0, 0});
    Bytes out = Signature;
    for (const Bytes& chunk : {Chunk("IHDR", header), Chunk("IDAT", {})})
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// A sound 8-bit RGB picture written by libpng, with a pattern that does not
// compress away.
Bytes SoundPng(int width, int height)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t size) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    Bytes row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = static_cast<std::uint8_t>((x * 7919 + static_cast<size_t>(y) * 104729) >> 3);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// picture with chunk put in at offset (33: right after the header).
Bytes Inserted(Bytes picture, size_t offset, const Bytes& chunk)
{
    picture.insert(picture.begin() + static_cast<long>(offset), chunk.begin(), chunk.end());
    return picture;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Joined(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

long PeakKilobytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

struct Refusal {
    const char* name;
    Bytes bytes;
    const char* reason;
};

class PngRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(PngRefusals, GiveTheirReasonAndNothingElse)
{
    const Refusal& c = GetParam();
    PngImage image;
    image.width = 99;
    EXPECT_FALSE(PlatformReadPngMemory(c.bytes.data(), c.bytes.size(), image));
    EXPECT_EQ(image.error, c.reason);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.channels, 0);
    EXPECT_TRUE(image.pixels.empty());
}

Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Png, PngRefusals,
    ::testing::Values(
        Refusal{"Empty", {}, "empty file"}, Refusal{"Text", Text("hello, world"), "not a PNG file"},
        Refusal{"SignatureCut", Cut(SoundPng(4, 4), 5), "truncated"},
        Refusal{"ImageDataCut", Cut(SoundPng(64, 64), SoundPng(64, 64).size() / 2), "truncated"},
        Refusal{"Side20000", HeaderOnly(20000, 20000, 8, PNG_COLOR_TYPE_RGB),
                "too large: 20000 x 20000 (at most 8192 x 8192)"},
        Refusal{"Width8193", HeaderOnly(8193, 1, 8, PNG_COLOR_TYPE_RGB),
                "too large: 8193 x 1 (at most 8192 x 8192)"},
        Refusal{"Height8193", HeaderOnly(1, 8193, 8, PNG_COLOR_TYPE_PALETTE),
                "too large: 1 x 8193 (at most 8192 x 8192)"},
        // Within the sides, but too many bytes once expanded to 8 bits a
        // channel: even a one-bit grey picture becomes RGB.
        Refusal{"Rgb8192x8192", HeaderOnly(8192, 8192, 8, PNG_COLOR_TYPE_RGB),
                "too large: 8192 x 8192 x 3 bytes decoded (at most 128 MiB)"},
        Refusal{"OneBitGrey8192x8192", HeaderOnly(8192, 8192, 1, PNG_COLOR_TYPE_GRAY),
                "too large: 8192 x 8192 x 3 bytes decoded (at most 128 MiB)"},
        Refusal{"Rgba8192x4097", HeaderOnly(8192, 4097, 8, PNG_COLOR_TYPE_RGB_ALPHA),
                "too large: 8192 x 4097 x 4 bytes decoded (at most 128 MiB)"},
        // The largest size taken on: refused only for its missing image data.
        Refusal{"Rgba8192x4096", HeaderOnly(8192, 4096, 8, PNG_COLOR_TYPE_RGB_ALPHA), "truncated"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A 1 by 1 picture whose tEXt chunk says it holds 0x7FFFFFF0 bytes: once
// 2 GB allocated and cleared, now skipped unread until the file runs out,
// before the image data or after it.
TEST(PngLimits, AChunkClaimingTwoGigabytesCostsNothing)
{
    const Bytes picture = SoundPng(1, 1);
    const Bytes lying =
        Chunk("tEXt", Joined(Text(std::string("Comment\0", 8)), Bytes(120, 'x')), 0x7FFFFFF0);
    const size_t end = picture.size() - 12; // before IEND
    for (const Bytes& bytes : {Inserted(picture, 33, lying), Inserted(picture, end, lying)}) {
        const long peakBefore = PeakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        PngImage image;
        EXPECT_FALSE(PlatformReadPngMemory(bytes.data(), bytes.size(), image));
        EXPECT_EQ(image.error, "truncated");
        EXPECT_LT(MillisecondsSince(start), 1000.0);
        EXPECT_LT(PeakKilobytes() - peakBefore, 64 * 1024) << "kilobytes more at the peak";
    }
}

// Chunks the reader skips are not held to the chunk limit: a picture with
// metadata larger than any chunk it would keep still loads.
TEST(PngLimits, SkippedChunksOfAnySizeLeaveThePictureReadable)
{
    const Bytes big(PngMaxChunkBytes + 1000, 'x');
    for (const char* type : {"tEXt", "iCCP", "prIv"}) {
        const Bytes bytes =
            Inserted(SoundPng(3, 2), 33, Chunk(type, Joined(Text(std::string("Key\0", 4)), big)));
        PngImage image;
        EXPECT_TRUE(PlatformReadPngMemory(bytes.data(), bytes.size(), image))
            << type << ": " << image.error;
        EXPECT_EQ(image.width, 3) << type;
        EXPECT_EQ(image.pixels.size(), 3u * 2 * 3) << type;
    }
}

TEST(PngLimits, FilesThatCannotBeReadGiveTheirReason)
{
    const std::string folder = ::testing::TempDir() + "png_limits_folder";
    std::filesystem::create_directory(folder);
    // Sparse: the reader must refuse it by its size, not by reading it.
    const std::string huge = ::testing::TempDir() + "png_limits_huge.png";
    std::FILE* file = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    std::filesystem::resize_file(huge, PngMaxFileBytes + 1);

    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"no/such/picture.png", "cannot open: No such file or directory"},
        {folder, "cannot read: not a regular file"},
        {huge, "too large: file of 257 MiB (at most 256 MiB)"},
    };
    for (const auto& c : cases) {
        PngImage image;
        EXPECT_FALSE(PlatformReadPng(c.path.c_str(), image)) << c.path;
        EXPECT_EQ(image.error, c.reason) << c.path;
    }
    std::remove(huge.c_str());
}

TEST(PngLimits, ASuccessLeavesNoReason)
{
    const Bytes bytes = SoundPng(5, 3);
    PngImage image;
    image.error = "left over";
    ASSERT_TRUE(PlatformReadPngMemory(bytes.data(), bytes.size(), image));
    EXPECT_TRUE(image.error.empty());
}

// Run from the source folder, as the test command does.
TEST(PngLimits, FuzzRegressionsLoadOrFailCleanly)
{
    const std::vector<std::string> files = FilesIn("tests/fuzz/regressions/png");
    ASSERT_FALSE(files.empty()) << "run from the source folder";
    for (const std::string& path : files) {
        const auto start = std::chrono::steady_clock::now();
        PngImage image;
        if (PlatformReadPng(path.c_str(), image)) {
            EXPECT_TRUE(image.error.empty()) << path;
            EXPECT_EQ(image.pixels.size(),
                      static_cast<size_t>(image.width) * image.height * image.channels)
                << path;
        } else {
            EXPECT_FALSE(image.error.empty()) << path;
            EXPECT_TRUE(image.pixels.empty()) << path;
        }
        EXPECT_LT(MillisecondsSince(start), 1000.0) << path;
    }
}

} // namespace
