// Files for the timeline picture's tests: a folder of their own under the
// test's temporary folder, text files, and a short WAV tone.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

inline std::string TimelineFolder(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + name + "/";
    std::error_code error;
    std::filesystem::create_directory(std::filesystem::u8path(folder), error);
    return folder;
}

inline void WriteTimelineFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// 16 s of mono 8 kHz sound: silent but for a 250 Hz sine at half of full
// scale from 4000 to 8000 ms.
inline void WriteTone(const std::string& path)
{
    constexpr unsigned Rate = 8000, Seconds = 16;
    const auto put16 = [](std::string& bytes, unsigned value) {
        bytes += static_cast<char>(value & 0xff);
        bytes += static_cast<char>((value >> 8) & 0xff);
    };
    const auto put32 = [&](std::string& bytes, unsigned value) {
        put16(bytes, value & 0xffff);
        put16(bytes, value >> 16);
    };
    std::string samples;
    for (unsigned i = 0; i < Rate * Seconds; ++i) {
        const double ms = i * 1000.0 / Rate;
        const double value = ms >= 4000 && ms < 8000
                                 ? 16384.0 * std::sin(2 * 3.14159265358979 * 250 * ms / 1000)
                                 : 0;
        put16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))));
    }
    std::string wav = "RIFF";
    put32(wav, 36 + static_cast<unsigned>(samples.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, Rate);
    put32(wav, Rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<unsigned>(samples.size()));
    WriteTimelineFile(path, wav + samples);
}
