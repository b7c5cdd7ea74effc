// libpng reader. libpng reports errors by longjmp, so the decoding function
// keeps only plain locals: everything with a destructor lives in the
// caller's frame, which the jump never skips.
#include "platform/PlatformPng.h"

#include <cstdio>
#include <png.h>

namespace {

// libpng refuses a wider or taller picture while it reads the header, before any buffer is sized
// from it. At the limit, 16384 x 16384 pixels of 4 bytes come to 1 GiB.
constexpr png_uint_32 MaxSide = 16384;

// A broken picture is not announced: the caller shows it untextured.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Without a handler libpng prints warnings to stderr. Returning from this one lets the read or
// write go on.
void QuietWarning(png_structp, png_const_charp) {}

struct Decoding {
    PngImage* image;
    std::vector<png_bytep> rows;
};

bool Decode(std::FILE* file, Decoding* decoding)
{
    // The handlers are given at creation, but a jump has nowhere to land until setjmp below has
    // run. Until then failures show as null results and are cleaned up by hand.
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Errors raised by the libpng calls below land here a second time, with a nonzero value. png
    // and info are not assigned after this point, so their values still hold after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, MaxSide, MaxSide);
    png_init_io(png, file);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Read before the transforms are set, so a 16-bit file reports 16 here although its samples
    // come out as 8 bits.
    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);

    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Applies the requested transforms to info. The channel count read next is that of the output:
    // a palette file with tRNS gives 4, not 1.
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4)
        png_error(png, "unexpected channel count");
    const size_t stride = static_cast<size_t>(width) * channels;
    PngImage& image = *decoding->image;
    image.pixels.resize(stride * height);
    // With 3 rows and a stride of 300 bytes, file row 0 is written at offset 600 and file row 2 at
    // offset 0.
    decoding->rows.resize(height);
    // File rows run top to bottom; the picture is stored bottom row first.
    for (png_uint_32 y = 0; y < height; ++y)
        decoding->rows[y] = image.pixels.data() + (height - 1 - y) * stride;
    png_read_image(png, decoding->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // Filled in only after the last call that can jump, so a nonzero size means the whole picture
    // was read.
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.depth = depth;
    image.channels = channels;
    return true;
}

} // namespace

bool PlatformReadPng(const char* path, PngImage& image)
{
    image = PngImage{};
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    Decoding decoding{&image, {}};
    const bool ok = Decode(file, &decoding);
    std::fclose(file);
    // A failure midway may leave pixels allocated and partly filled, so the picture is emptied
    // again.
    if (!ok)
        image = PngImage{};
    return ok;
}

namespace {

struct Writing {
    int width;
    int height;
    const std::uint8_t* pixels;
};

bool Encode(std::FILE* file, const Writing* writing)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(writing->width),
                 static_cast<png_uint_32>(writing->height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(writing->width) * 3;
    // Rows are handed over from the last in memory to the first, which puts the top of the picture
    // first in the file.
    for (int y = writing->height - 1; y >= 0; --y)
        png_write_row(png, writing->pixels + static_cast<size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool PlatformWritePng(const char* path, int width, int height, const std::uint8_t* rgbBottomUp)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const Writing writing{width, height, rgbBottomUp};
    const bool ok = Encode(file, &writing);
    // fclose runs whether or not encoding succeeded, and its result counts because buffered bytes
    // may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}
