// The music's envelope for a view of the timeline: for each stretch of time,
// the lowest and the highest sample and the loudness (root mean square), at
// full scale 1. The stretches are the caller's (the picture's are its
// columns), so a view of any width gets one value per place it draws.
// Does not: play the music, or keep the samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavePeak {
    float low = 0.0f, high = 0.0f, rms = 0.0f;
};

// One peak per stretch [edgesMs[i], edgesMs[i + 1]) of mono samples at rate
// Hz, sample 0 at 0 ms. A stretch holds the samples from the one at its start
// to the one before the next stretch's, at least one; a stretch past the
// last sample is silent (all 0).
std::vector<WavePeak> WaveEnvelope(const std::vector<std::int16_t>& pcm, int rate,
                                   const std::vector<double>& edgesMs);

struct MusicWave {
    std::vector<WavePeak> peaks; // empty when the music could not be drawn
    std::string note;            // why not
};

// The envelope of the music at musicPath (empty: the script loads none) from
// 0 to endMs, decoded at a rate that keeps the samples below 16 million.
MusicWave ReadMusicWave(const std::string& musicPath, unsigned endMs,
                        const std::vector<double>& edgesMs);
