// Pixel reading and picture files for the GL tests.
// A test that runs a Demo turns its loading screen off (ShowLoading(false))
// unless the screen is what it looks at: its 202 frames cost half a second
// of every Init, and they change nothing a run holds.
#pragma once

#include "decoding/PlatformPng.h"
#include "helpers/TestContext.h"
#include "sound/VelSounds.h"

#include <array>
#include <cstdint>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Rgb = std::array<int, 3>;

// The pixel at window position (x, y), y counted from the bottom.
inline Rgb ReadPixel(int x, int y)
{
    std::uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// A PNG of the given size whose top half has one colour and bottom half another.
inline std::string WriteTwoColourPng(const std::string& name, int width, int height, Rgb top,
                                     Rgb bottom)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) // bottom row first
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(y >= height / 2 ? top[c] : bottom[c]);
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(PlatformWritePng(path.c_str(), width, height, pixels.data()));
    return path;
}

// The music player of the GL tests (SDL's silent driver when there is no sound
// card); built on first use, as the presentation builds its own.
inline VelSounds& TestSounds()
{
    static VelSounds sounds(TestContext().ShowErrors());
    return sounds;
}
