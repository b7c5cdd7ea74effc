// The envelope of decoded music, and the decoding for it.
#include "scripttools/WaveEnvelope.h"

#include "decoding/PlatformAudioDecode.h"
#include "script/ScriptCommands.h"

#include <algorithm>
#include <cmath>

namespace {

// The decoded music is kept below this many samples, whatever its length.
constexpr double MostSamples = 16e6;

} // namespace

// The edges must be in rising order; n edges give n - 1 peaks. At 11025 samples a second, edges at
// 0, 10 and 20 ms fall on samples 0, 110 and 220, so neighbouring columns neither overlap nor
// leave a gap.
std::vector<WavePeak> WaveEnvelope(const std::vector<std::int16_t>& pcm, int rate,
                                   const std::vector<double>& edgesMs)
{
    // Clamping to the sample count lets edges run past the end of the music; such columns stay at
    // the default peak.
    const auto sampleAt = [&](double ms) {
        const double index = std::floor(ms * rate / 1000.0);
        return static_cast<size_t>(std::min(std::max(index, 0.0), static_cast<double>(pcm.size())));
    };
    std::vector<WavePeak> peaks(edgesMs.empty() ? 0 : edgesMs.size() - 1);
    for (size_t c = 0; c < peaks.size(); ++c) {
        const size_t from = sampleAt(edgesMs[c]);
        // A column narrower than a sample still takes one: if both edges fall on sample 5, the
        // range is 5 to 6. The inner min stops this at the end of the data.
        const size_t to = std::max(sampleAt(edgesMs[c + 1]), std::min(from + 1, pcm.size()));
        if (from >= to)
            continue;
        // Start at the opposite extremes so that the first sample replaces both.
        int low = 32767, high = -32768;
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) {
            low = std::min<int>(low, pcm[i]);
            high = std::max<int>(high, pcm[i]);
            sum += static_cast<double>(pcm[i]) * pcm[i];
        }
        // Dividing by 32768 maps the lowest sample to exactly -1 and the highest to just under 1.
        peaks[c].low = low / 32768.0f;
        peaks[c].high = high / 32768.0f;
        peaks[c].rms =
            static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)) / 32768.0);
    }
    return peaks;
}

// Goto moves the music with the timeline, so music time is timeline time.
MusicWave ReadMusicWave(const std::string& musicPath, unsigned endMs,
                        const std::vector<double>& edgesMs)
{
    MusicWave wave;
    if (musicPath.empty()) {
        wave.note =
            std::string("no music: the script has no ") + CommandName(CommandLoadMusic) + " line";
        return wave;
    }
    // An empty timeline returns before the rate is worked out, which divides by endMs.
    if (endMs == 0)
        return wave;
    // Long music is decoded at a lower rate to keep the sample count down: an hour, 3600000 ms,
    // gives 16e9 / 3600000, cut to 4444 a second. Up to about 24 minutes the rate stays at 11025.
    const int rate =
        static_cast<int>(std::min(11025.0, std::max(1000.0, MostSamples * 1000.0 / endMs)));
    std::vector<std::int16_t> pcm;
    std::string error;
    if (!PlatformDecodeAudio(musicPath.c_str(), 0, endMs, rate, 1, pcm, error)) {
        wave.note = "music not drawn: " + error;
        return wave;
    }
    wave.peaks = WaveEnvelope(pcm, rate, edgesMs);
    return wave;
}
