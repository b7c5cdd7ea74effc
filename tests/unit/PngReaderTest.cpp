// The PNG reader: every colour type comes out as 8-bit RGB or RGBA, bottom
// row first; broken files come out as nothing.
#include "decoding/PlatformPng.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

// Draws small pictures with libpng, reads them through PlatformReadPng and compares the result
// with fixed pixel values. A PngLayout describes one picture; WritePng makes the file in the
// test's temp folder and returns its path, and a DecodeCase pairs the layout with the channels and
// colours the reader must give. Another test damages one such file on disk and expects an empty
// result. The last one sends a bottom-up buffer through PlatformWritePng and back.
struct PngLayout {
    // Serves as the file name in WritePng and as the test's name in the suite below, so it must be
    // unique among the cases and hold only letters, digits and underscores.
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool palette;      // PLTE: index 0 red, 1 blue
    bool transparency; // tRNS: index 0 (or grey 0) fully transparent
};

// A 4 by 2 picture: the top row "first colour", the bottom row "second colour".
std::string WritePng(const PngLayout& layout)
{
    const std::string path = ::testing::TempDir() + layout.name + ".png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // The header comes first: libpng checks the palette and transparency against its colour type,
    // and the channel count asked for later comes from it.
    png_set_IHDR(png, info, 4, 2, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.palette) {
        png_color colors[2] = {{255, 0, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, colors, 2);
    }
    if (layout.transparency) {
        png_byte alpha[1] = {0};
        png_color_16 grey{};
        // tRNS has two forms: a palette picture gives a list of alphas by index, a grey one gives
        // a single grey value. The list has one entry, so index 1 stays opaque.
        png_set_tRNS(png, info, layout.palette ? alpha : nullptr, layout.palette ? 1 : 0,
                     layout.palette ? nullptr : &grey);
    }
    png_write_info(png, info);
    // Gives 7 passes for an Adam7 picture and 1 otherwise. Every pass must be handed all the full
    // rows; libpng picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    const int channels = png_get_channels(png, info);
    const int bytesPerSample = layout.bitDepth == 16 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < 2; ++y) {
            // Zeroed and larger than any row here: the widest, 16-bit RGB, takes 4 * 3 * 2 = 24
            // bytes. Rows left untouched are therefore index 0 or black.
            std::vector<png_byte> row(64, 0);
            for (int x = 0; x < 4; ++x) {
                // Packed pixels fill a byte from its high bit, so 0xF0 sets all four 1-bit pixels
                // of a row at once.
                if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
                    // 1-bit or 8-bit indices: 0 on top, 1 below.
                    if (layout.bitDepth == 8)
                        row[x] = static_cast<png_byte>(y);
                    else if (y == 1)
                        row[0] = 0xF0;
                    continue;
                }
                if (layout.colorType == PNG_COLOR_TYPE_GRAY && layout.bitDepth == 1) {
                    if (y == 1)
                        row[0] = 0xF0; // white below, black on top
                    continue;
                }
                png_byte* pixel = &row[static_cast<size_t>(x * channels * bytesPerSample)];
                const png_byte top = 0xFF, bottom = 0x00;
                // Fills whole samples bytewise. A 16-bit sample becomes 0xFFFF or 0x0000, so its
                // byte order makes no difference.
                for (int c = 0; c < channels * bytesPerSample; ++c)
                    pixel[c] = y == 0 ? top : bottom;
                // Alpha replaces the last byte of the pixel, at an offset that holds for 8-bit
                // samples only. The top row gets a partial alpha, 0x80 here and 0x40 for grey, so
                // an alpha that was dropped or forced to opaque would show.
                if (layout.colorType == PNG_COLOR_TYPE_RGB_ALPHA)
                    pixel[3] = y == 0 ? 0x80 : 0xFF;
                if (layout.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
                    pixel[1] = y == 0 ? 0x40 : 0xFF;
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so the file is complete before its path reaches a
    // reader. The libpng structures go first because they hold this FILE.
    std::fclose(file);
    return path;
}

// The channel count is 4 when the layout has an alpha channel or a tRNS chunk and 3 otherwise;
// grey is spread over red, green and blue. Both colour lists must hold that many values, as the
// test indexes them by channel.
struct DecodeCase {
    PngLayout layout;
    int channels;
    // First pixel of the top row and of the bottom row, as decoded.
    std::vector<int> top;
    std::vector<int> bottom;
};

class PngColorTypes : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PngColorTypes, DecodeToEightBitRgbOrRgbaBottomRowFirst)
{
    const DecodeCase& c = GetParam();
    PngImage image;
    ASSERT_TRUE(PlatformReadPng(WritePng(c.layout).c_str(), image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    // The depth is that of the file, not of the decoded pixels: a 16-bit or 1-bit picture still
    // gives one byte per channel.
    EXPECT_EQ(image.depth, c.layout.bitDepth);
    ASSERT_EQ(image.channels, c.channels);
    // These two checks stop the test on a mismatch, which keeps the indexing below inside the
    // buffer.
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(4 * 2 * c.channels));
    // Bytes in one decoded row. With 3 channels it is 12, so the bottom row starts at 0 and the
    // top row at 12.
    const size_t stride = static_cast<size_t>(4 * c.channels);
    for (int i = 0; i < c.channels; ++i) {
        EXPECT_EQ(image.pixels[stride + i], c.top[i]) << "top, channel " << i;
        EXPECT_EQ(image.pixels[i], c.bottom[i]) << "bottom, channel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Png, PngColorTypes,
    ::testing::Values(
        DecodeCase{
            {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, false}, 3, {255, 255, 255}, {0, 0, 0}},
        DecodeCase{{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
                   4,
                   {255, 255, 255, 128},
                   {0, 0, 0, 255}},
        DecodeCase{
            {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, false}, 3, {255, 255, 255}, {0, 0, 0}},
        DecodeCase{{"interlaced", PNG_COLOR_TYPE_RGB, 8, true, false, false},
                   3,
                   {255, 255, 255},
                   {0, 0, 0}},
        DecodeCase{
            {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false, false}, 3, {255, 255, 255}, {0, 0, 0}},
        DecodeCase{
            {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false, false}, 3, {0, 0, 0}, {255, 255, 255}},
        DecodeCase{{"greyalpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
                   4,
                   {255, 255, 255, 64},
                   {0, 0, 0, 255}},
        DecodeCase{{"greytrns", PNG_COLOR_TYPE_GRAY, 8, false, false, true},
                   4,
                   {255, 255, 255, 255},
                   {0, 0, 0, 0}},
        DecodeCase{{"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, true, false},
                   3,
                   {255, 0, 0},
                   {0, 0, 255}},
        DecodeCase{{"palette1trns", PNG_COLOR_TYPE_PALETTE, 1, false, true, true},
                   4,
                   {255, 0, 0, 0},
                   {0, 0, 255, 255}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.layout.name; });

TEST(PngReader, MissingTruncatedAndCorruptFilesGiveNothing)
{
    PngImage image;
    EXPECT_FALSE(PlatformReadPng("no/such/picture.png", image));

    const std::string good = WritePng({"whole", PNG_COLOR_TYPE_RGB, 8, false, false, false});
    std::FILE* in = std::fopen(good.c_str(), "rb");
    std::vector<char> bytes(4096);
    // Shrinks the buffer to what was read; the picture is far smaller than 4096 bytes.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);

    const auto writeVariant = [&](const char* name, std::vector<char> data) {
        const std::string path = ::testing::TempDir() + name;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        // An empty vector may have a null data pointer, so nothing is written, but the file still
        // exists with length 0.
        if (!data.empty())
            std::fwrite(data.data(), 1, data.size(), out);
        std::fclose(out);
        return path;
    };
    std::vector<char> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<char> corrupt = bytes;
    // The signature and the IHDR chunk take 8 + 25 = 33 bytes, so the header stays intact and the
    // damage starts in the chunk after it. XOR with a nonzero value changes every byte it touches.
    for (size_t i = 40; i < corrupt.size(); i += 3)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    std::vector<char> notPng = {'h', 'e', 'l', 'l', 'o'};
    for (const std::string& path :
         {writeVariant("truncated.png", truncated), writeVariant("corrupt.png", corrupt),
          writeVariant("text.png", notPng), writeVariant("empty.png", {})}) {
        // A stale width shows whether a failed read resets the image instead of leaving the
        // caller's old values.
        image.width = 99;
        EXPECT_FALSE(PlatformReadPng(path.c_str(), image)) << path;
        EXPECT_EQ(image.width, 0) << path;
        EXPECT_TRUE(image.pixels.empty()) << path;
    }
}

TEST(PngWriter, WritesTopRowFirstAndReadsBack)
{
    // Bottom-up RGB: bottom row blue, top row red.
    const std::uint8_t pixels[] = {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
    const std::string path = ::testing::TempDir() + "written.png";
    ASSERT_TRUE(PlatformWritePng(path.c_str(), 2, 2, pixels));
    PngImage image;
    ASSERT_TRUE(PlatformReadPng(path.c_str(), image));
    // Equal bytes mean the row order survived both ways. The colour tests above fix the reader's
    // order against files written by libpng, so this also fixes the writer's.
    EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(pixels, pixels + 12));
    EXPECT_FALSE(PlatformWritePng("no/such/folder/x.png", 2, 2, pixels));
}

} // namespace
