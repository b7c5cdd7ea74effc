// Writes the seed files of the video reader's fuzz target into the folder
// given: tiny Motion-JPEG clips from the presentation's own AVI writer, and
// broken ones (cut short, no frames, garbage, a header claiming a huge
// picture or a huge frame count). Not part of the build; run it by hand:
//   g++ -std=c++17 -Itools/generate tests/fuzz/VideoSeeds.cpp
//       tools/generate/AviWriter.cpp -o /tmp/seeds
//       $(pkg-config --cflags --libs libavformat libavcodec libswscale libavutil)
//   /tmp/seeds tests/fuzz/corpus/video
#include "AviWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A bright square that moves one step a frame over a dark ground, so that
// every frame differs from the one before.
bool WriteClip(const std::string& path, int width, int height, int fps, int frames)
{
    AviWriter writer;
    if (!writer.Open(path, width, height, fps))
        return false;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool lit = (x - f) / 4 % 2 == 0 && (y + f) / 4 % 2 == 0;
                pixels[static_cast<size_t>(y) * width + x] =
                    lit ? 0xF0E0C0u : 0x102030u + static_cast<std::uint32_t>(f) * 0x10;
            }
        if (!writer.Write(reinterpret_cast<const std::uint8_t*>(pixels.data()), width * 4))
            return false;
    }
    return writer.Close();
}

Bytes Read(const std::string& path)
{
    Bytes bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::uint8_t block[4096];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.insert(bytes.end(), block, block + got);
        std::fclose(file);
    }
    return bytes;
}

bool Write(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

void Put32(Bytes& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put16BigEndian(Bytes& bytes, size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// Offsets of every occurrence of tag.
std::vector<size_t> Find(const Bytes& bytes, const char* tag, size_t length)
{
    std::vector<size_t> found;
    for (size_t i = 0; i + length <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, tag, length) == 0)
            found.push_back(i);
    return found;
}

// The picture size everywhere a reader may take it from: the main header,
// the stream's format and each frame's JPEG header.
Bytes WithSize(Bytes clip, std::uint32_t width, std::uint32_t height)
{
    for (size_t at : Find(clip, "avih", 4)) {
        Put32(clip, at + 8 + 32, width);
        Put32(clip, at + 8 + 36, height);
    }
    for (size_t at : Find(clip, "strf", 4)) {
        Put32(clip, at + 8 + 4, width);
        Put32(clip, at + 8 + 8, height);
    }
    for (size_t at : Find(clip, "\xFF\xC0\x00\x11\x08", 5)) {
        Put16BigEndian(clip, at + 5, static_cast<std::uint16_t>(height));
        Put16BigEndian(clip, at + 7, static_cast<std::uint16_t>(width));
    }
    return clip;
}

// The frame count everywhere a reader may take it from: the main header,
// the stream header and the OpenDML header.
Bytes WithFrameCount(Bytes clip, std::uint32_t frames)
{
    for (size_t at : Find(clip, "avih", 4))
        Put32(clip, at + 8 + 16, frames);
    for (size_t at : Find(clip, "strh", 4))
        Put32(clip, at + 8 + 32, frames);
    for (size_t at : Find(clip, "dmlh", 4))
        Put32(clip, at + 8, frames);
    return clip;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = WriteClip(folder + "frames3_16x16.avi", 16, 16, 25, 3) &&
              WriteClip(folder + "frame1_8x8.avi", 8, 8, 25, 1) &&
              WriteClip(folder + "frames6_24x8_10fps.avi", 24, 8, 10, 6) &&
              WriteClip(folder + "frames4_10x6.avi", 10, 6, 30, 4) &&
              WriteClip(folder + "no_frames.avi", 16, 16, 25, 0);
    const Bytes clip = Read(folder + "frames3_16x16.avi");
    ok = ok && !clip.empty();
    if (ok) {
        // Cut within the frames, past the header and its padding.
        const std::vector<size_t> movi = Find(clip, "movi", 4);
        const size_t frames = movi.empty() ? 0 : movi.front();
        const size_t cut = frames + (clip.size() - frames) * 3 / 5;
        ok = Write(folder + "truncated.avi", Bytes(clip.begin(), clip.begin() + cut));
        Bytes garbage(clip.begin(), clip.begin() + 12); // RIFF header, then noise
        std::uint32_t state = 12345;
        while (garbage.size() < 600) {
            state = state * 1103515245u + 12345u;
            garbage.push_back(static_cast<std::uint8_t>(state >> 16));
        }
        ok = ok && Write(folder + "garbage.avi", garbage);
        ok = ok && Write(folder + "huge_size.avi", WithSize(clip, 20000, 20000));
        ok = ok && Write(folder + "huge_frame_count.avi", WithFrameCount(clip, 0x7FFFFFF0u));
    }
    if (!ok)
        std::fprintf(stderr, "seeds: writing into %s failed\n", folder.c_str());
    return ok ? 0 : 1;
}
