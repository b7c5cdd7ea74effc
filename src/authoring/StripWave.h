// The strip's waveform as a picture, one pixel to a column of the plot: each
// column the music's peaks under it (the outer envelope) and its loudness
// (the core), painted again only when the view, the plot or the music
// changes, so that a frame draws the whole wave as one image.
// Does not: draw or upload the picture (the strip does, through the
// overlay), or read the music.
#pragma once

#include "authoring/StripScale.h"

#include <cstdint>
#include <vector>

struct WavePeak;

class StripWave {
public:
    // Colours, RGBA in bytes as the overlay's images take them.
    static constexpr std::uint32_t Outer = 0xff806034u; // 52, 96, 128
    static constexpr std::uint32_t Core = 0xffeec47fu;  // 127, 196, 238

    // Paints the view's columns, height pixels tall, unless it shows these
    // already; true when it painted.
    bool Paint(const std::vector<WavePeak>& peaks, const StripScale& scale, int height);
    // The next Paint paints (the music may have changed in place).
    void Forget() { painted = false; }

    int Width() const { return width; }
    int Height() const { return height; }
    // Width * Height pixels, the top row first; 0 where no wave is.
    const std::uint32_t* Pixels() const { return pixels.data(); }

private:
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    bool painted = false;
    StripScale shown;
    const WavePeak* shownPeaks = nullptr;
    std::size_t shownCount = 0;
};
