// The generator of the presentation's material: pictures, clips, the model
// and the music (the presentation's, and the short track a new project
// starts with), written under an output folder (normally data/). Every part
// is made from code alone, the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>

// Each returns false after printing what failed.
bool GeneratePictures(const std::string& dataDir);
bool GenerateCaptions(const std::string& pngDir); // part of the pictures
bool GenerateClips(const std::string& dataDir);
bool GenerateModel(const std::string& dataDir);
bool GenerateMusic(const std::string& dataDir);
// The short track a new project starts with (data/music/starter.ogg).
bool GenerateStarterMusic(const std::string& dataDir);

// A small deterministic generator for textures and noise (not the effects' one).
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state(seed) {}
    std::uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }
    // Uniform in [-1, 1).
    double Signed() { return Uniform() * 2.0 - 1.0; }

private:
    std::uint32_t state;
};

bool MakeFolder(const std::string& path);
