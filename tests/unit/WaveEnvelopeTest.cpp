// The music's envelope: from samples to one peak per stretch of time, and
// from a music file (or none) to peaks or a note.
#include "scripttools/WaveEnvelope.h"
#include "TimelineFiles.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(WaveEnvelope, LowestHighestAndLoudnessOfEachStretch)
{
    constexpr std::int16_t Half = 16384;
    struct Case {
        const char* what;
        std::vector<std::int16_t> pcm;
        int rate;
        std::vector<double> edges;
        std::vector<WavePeak> peaks;
    };
    const Case cases[] = {
        {"silence", {0, 0, 0, 0}, 1000, {0, 2, 4}, {{0, 0, 0}, {0, 0, 0}}},
        {"half scale",
         {Half, -Half, Half, -Half},
         1000,
         {0, 2, 4},
         {{-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}}},
        {"stretches of their own",
         {Half, Half, -Half, 0},
         1000,
         {0, 1, 3, 4},
         {{0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0, 0, 0}}},
        // 2000 samples a second: two to a ms.
        {"rate", {Half, -Half, 0, 0}, 2000, {0, 1, 2}, {{-0.5f, 0.5f, 0.5f}, {0, 0, 0}}},
        // Narrower than a sample: still the sample at its start.
        {"narrow", {Half, 0}, 1000, {0, 0.5, 1}, {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}},
        {"past the samples", {Half, Half}, 1000, {0, 2, 4}, {{0.5f, 0.5f, 0.5f}, {0, 0, 0}}},
        {"full scale",
         {-32768, 32767, 0, 0},
         1000,
         {0, 4},
         {{-1.0f, 32767 / 32768.0f,
           static_cast<float>(std::sqrt((32768.0 * 32768 + 32767.0 * 32767) / 4) / 32768)}}},
        {"no stretch", {Half}, 1000, {0}, {}},
        {"no edges", {Half}, 1000, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<WavePeak> got = WaveEnvelope(c.pcm, c.rate, c.edges);
        ASSERT_EQ(got.size(), c.peaks.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].low, c.peaks[i].low) << c.what << ", stretch " << i;
            EXPECT_FLOAT_EQ(got[i].high, c.peaks[i].high) << c.what << ", stretch " << i;
            EXPECT_NEAR(got[i].rms, c.peaks[i].rms, 1e-5) << c.what << ", stretch " << i;
        }
    }
}

// Stretches of 62.5 ms over 32 s.
std::vector<double> Edges()
{
    std::vector<double> edges;
    for (int c = 0; c <= 512; ++c)
        edges.push_back(c * 62.5);
    return edges;
}

TEST(WaveEnvelope, FollowsTheMusic)
{
    const std::string folder = TimelineFolder("wave_envelope");
    WriteTone(folder + "tone.wav");
    const MusicWave wave = ReadMusicWave(folder + "tone.wav", 32000, Edges());
    EXPECT_EQ(wave.note, "");
    ASSERT_EQ(wave.peaks.size(), 512u);
    // Sound from 4000 to 8000 ms: stretches 64 to 127, give or take the
    // decoder's resampling at the edges.
    int first = -1, last = -1;
    for (int c = 0; c < 512; ++c)
        if (wave.peaks[c].high > 0.05f) {
            if (first < 0)
                first = c;
            last = c;
        }
    EXPECT_NEAR(first, 64, 1);
    EXPECT_NEAR(last, 127, 1);
    // The sine at half of full scale.
    for (int c : {70, 96, 120}) {
        EXPECT_NEAR(wave.peaks[c].high, 0.5, 0.02) << c;
        EXPECT_NEAR(wave.peaks[c].low, -0.5, 0.02) << c;
        EXPECT_NEAR(wave.peaks[c].rms, 0.5 / std::sqrt(2.0), 0.02) << c;
    }
    // The tone is 16 s long; past it, silence.
    EXPECT_EQ(wave.peaks[300].high, 0.0f);
    EXPECT_EQ(wave.peaks[300].low, 0.0f);
}

TEST(WaveEnvelope, NoMusicIsANote)
{
    const std::string folder = TimelineFolder("wave_notes");
    WriteTimelineFile(folder + "noise.wav", "not a sound file at all");
    WriteTone(folder + "tone.wav");
    struct Case {
        std::string music;
        unsigned endMs;
        std::string note; // how it begins (empty: no note)
    };
    const Case cases[] = {
        {"", 32000, "no music: the script has no LoadMusic line"},
        {folder + "missing.ogg", 32000, "music not drawn: "},
        {folder + "noise.wav", 32000, "music not drawn: "},
        {folder + "tone.wav", 0, ""}, // no time, no peaks
    };
    for (const Case& c : cases) {
        const MusicWave wave = ReadMusicWave(c.music, c.endMs, Edges());
        EXPECT_TRUE(wave.peaks.empty()) << c.music;
        EXPECT_EQ(wave.note.rfind(c.note, 0), 0u) << c.music << ": " << wave.note;
        if (c.note.empty()) {
            EXPECT_EQ(wave.note, "") << c.music;
        } else if (!c.music.empty()) {
            EXPECT_NE(wave.note.find(c.music), std::string::npos)
                << "names the file: " << wave.note;
        }
    }
}

} // namespace
