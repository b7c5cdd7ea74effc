// The instruments of the generated music: a stereo mix with an effects send,
// drums, bass, pad chords and a lead, and the delay and reverb on the send.
// Every sound is computed from its arguments alone (the noise from the
// source passed in), so a track is the same on every run.
// Does not: arrange a track (Music.cpp and StarterMusic.cpp do) or write
// files (MusicFiles.h).
#pragma once

#include "Generate.h"

#include <cstddef>
#include <vector>

namespace synth {

constexpr double Pi = 3.14159265358979323846;
constexpr int Rate = 44100;

struct Mix {
    std::vector<float> left, right, sendL, sendR;
    explicit Mix(size_t frames) : left(frames), right(frames), sendL(frames), sendR(frames) {}
    size_t Frames() const { return left.size(); }
    // pan from -1 (left) to 1 (right); send is the share that goes to the effects.
    void Add(size_t i, double v, double pan, double send = 0.0);
};

// The sample at a time in seconds.
size_t At(double seconds);
// The frequency of a MIDI note number.
double Midi(double note);

void Kick(Mix& mix, double when, double gain);
void Snare(Mix& mix, double when, double gain, NoiseSource& noise);
void Hat(Mix& mix, double when, double gain, bool open, NoiseSource& noise);
void Bass(Mix& mix, double when, double length, double note, double gain);
// brightness is the low-pass filter's coefficient: 0.02 dark, 0.06 bright.
void Pad(Mix& mix, double when, double length, const std::vector<double>& notes, double gain,
         double brightness);
void Lead(Mix& mix, double when, double length, double note, double gain);
// A ping-pong delay of three sixteenths and a small reverb, from the send
// into the mix.
void Effects(Mix& mix, double beatSeconds);

} // namespace synth
