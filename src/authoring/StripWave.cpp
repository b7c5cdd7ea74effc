// The waveform's picture, column by column.
#include "authoring/StripWave.h"

#include "scripttools/TimelineSource.h"

#include <algorithm>
#include <cmath>

namespace {

// Fills the rows whose centres lie in [y0, y1) of one column, as a filled
// rectangle of those edges covers them.
void FillRows(std::uint32_t* column, int width, int height, float y0, float y1,
              std::uint32_t colour)
{
    const int first = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
    const int end = std::min(height, static_cast<int>(std::ceil(y1 - 0.5f)));
    for (int row = first; row < end; ++row)
        column[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)] = colour;
}

} // namespace

bool StripWave::Paint(const std::vector<WavePeak>& peaks, const StripScale& scale, int rows)
{
    const int columns = std::max(1, static_cast<int>(std::lround(scale.right - scale.left)));
    rows = std::max(1, rows);
    if (painted && columns == width && rows == height && scale.fromMs == shown.fromMs &&
        scale.toMs == shown.toMs && scale.left == shown.left && scale.right == shown.right &&
        peaks.data() == shownPeaks && peaks.size() == shownCount)
        return false;
    width = columns;
    height = rows;
    // Grows with the window only; a frame that paints allocates nothing.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    const float middle = static_cast<float>(height) * 0.5f;
    const float half = middle - 1.0f;
    for (int c = 0; c < width; ++c) {
        const float x = scale.left + static_cast<float>(c);
        const WavePeak p = GatherPeaks(peaks, scale.Ms(x), scale.Ms(x + 1.0f));
        std::uint32_t* column = pixels.data() + c;
        FillRows(column, width, height, middle - p.high * half, middle - p.low * half + 1.0f,
                 Outer);
        FillRows(column, width, height, middle - p.rms * half, middle + p.rms * half + 1.0f, Core);
    }
    painted = true;
    shown = scale;
    shownPeaks = peaks.data();
    shownCount = peaks.size();
    return true;
}
