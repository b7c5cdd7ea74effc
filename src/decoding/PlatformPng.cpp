// libpng reader and writer. libpng reports errors by longjmp, so the
// functions that call it keep only plain locals: everything with a
// destructor lives in the caller's frame, which the jump never skips.
#include "decoding/PlatformPng.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <png.h>
#include <sys/stat.h>
#include <system_error>

namespace {

// Keeps libpng's reason where the error pointer says, then leaves libpng.
[[noreturn]] void KeepError(png_structp png, png_const_charp message)
{
    if (auto* error = static_cast<std::string*>(png_get_error_ptr(png)))
        *error = message;
    png_longjmp(png, 1);
}

// Warnings (a bad ancillary CRC, an odd but readable header) change nothing.
void QuietWarning(png_structp, png_const_charp) {}

struct Source {
    const std::uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadSource(png_structp png, png_bytep out, size_t count)
{
    Source& source = *static_cast<Source*>(png_get_io_ptr(png));
    if (source.size - source.offset < count)
        png_error(png, "truncated");
    std::memcpy(out, source.data + source.offset, count);
    source.offset += count;
}

struct Decoding {
    PngImage* image;
    Source source;
    std::vector<png_bytep> rows;
    std::string error;
};

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The reasons known before libpng starts: libpng's own refusal of an oversized
// header says only "Invalid IHDR data", without the size.
bool Refuse(const std::uint8_t* data, size_t size, std::string& error)
{
    if (size == 0) {
        error = "empty file";
        return true;
    }
    const size_t signature = size < 8 ? size : 8;
    if (png_sig_cmp(data, 0, signature) != 0) {
        error = "not a PNG file";
        return true;
    }
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        const std::uint32_t width = BigEndian32(data + 16);
        const std::uint32_t height = BigEndian32(data + 20);
        if (width > PngMaxSide || height > PngMaxSide) {
            char text[96];
            std::snprintf(text, sizeof text, "too large: %u x %u (at most %u x %u)",
                          static_cast<unsigned>(width), static_cast<unsigned>(height),
                          static_cast<unsigned>(PngMaxSide), static_cast<unsigned>(PngMaxSide));
            error = text;
            return true;
        }
    }
    return false;
}

bool Decode(Decoding* decoding)
{
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding->error, KeepError, QuietWarning);
    if (!png) {
        decoding->error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        decoding->error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, PngMaxSide, PngMaxSide);
    // Text, colour profiles and the like are skipped unread: nothing here
    // uses them, libpng allocates the length a text chunk states before
    // reading it, and compressed ones could expand without bound.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // A second line, should any such chunk be read after all: what libpng
    // inflates or stores for one stays under this.
    png_set_chunk_malloc_max(png, PngMaxChunkBytes);
#ifdef DEMO_FUZZING
    // Random bytes rarely carry a right checksum; without this every mutated
    // input would stop at its first chunk.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
    png_set_read_fn(png, &decoding->source, ReadSource);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);

    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4)
        png_error(png, "unexpected channel count");
    const size_t stride = static_cast<size_t>(width) * channels;
    if (stride * height > PngMaxDecodedBytes) {
        char text[128];
        std::snprintf(text, sizeof text, "too large: %u x %u x %d bytes decoded (at most %zu MiB)",
                      static_cast<unsigned>(width), static_cast<unsigned>(height), channels,
                      PngMaxDecodedBytes >> 20);
        png_error(png, text);
    }
    PngImage& image = *decoding->image;
    image.pixels.resize(stride * height);
    decoding->rows.resize(height);
    // File rows run top to bottom; the picture is stored bottom row first.
    for (png_uint_32 y = 0; y < height; ++y)
        decoding->rows[y] = image.pixels.data() + (height - 1 - y) * stride;
    png_read_image(png, decoding->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.depth = depth;
    image.channels = channels;
    return true;
}

bool Fail(PngImage& image, std::string error)
{
    image = PngImage{};
    image.error = std::move(error);
    return false;
}

} // namespace

bool PlatformReadPngMemory(const std::uint8_t* data, size_t size, PngImage& image)
{
    image = PngImage{};
    std::string error;
    if (Refuse(data, size, error))
        return Fail(image, std::move(error));
    Decoding decoding{&image, {data, size, 0}, {}, {}};
    if (!Decode(&decoding))
        return Fail(image, std::move(decoding.error));
    return true;
}

bool PlatformReadPng(const char* path, PngImage& image)
{
    image = PngImage{};
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        const int error = errno;
        // Where a folder cannot be opened as a file at all (Windows), it
        // gets the words it gets where it can.
        std::error_code kind;
        if (std::filesystem::is_directory(std::filesystem::u8path(path), kind))
            return Fail(image, "cannot read: not a regular file");
        return Fail(image, std::string("cannot open: ") + std::strerror(error));
    }
    struct stat status;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (fstat(fileno(file), &status) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        error = "cannot read: not a regular file";
    } else if (static_cast<std::uint64_t>(status.st_size) > PngMaxFileBytes) {
        const auto mib = (static_cast<std::uint64_t>(status.st_size) + (1u << 20) - 1) >> 20;
        error = "too large: file of " + std::to_string(mib) + " MiB (at most " +
                std::to_string(PngMaxFileBytes >> 20) + " MiB)";
    } else {
        bytes.resize(static_cast<size_t>(status.st_size));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            error = std::string("cannot read: ") +
                    (std::ferror(file) ? std::strerror(errno) : "the file shrank while read");
    }
    std::fclose(file);
    if (!error.empty())
        return Fail(image, std::move(error));
    return PlatformReadPngMemory(bytes.data(), bytes.size(), image);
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
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, KeepError, QuietWarning);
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
    return std::fclose(file) == 0 && ok;
}
