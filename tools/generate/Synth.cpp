// The instruments and the effects of the generated music.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Computes notes sample by sample and adds them to a Mix, with pitches from MIDI numbers, where 69
// is 440 Hz and 12 more doubles it. Instruments turn a start time into a sample index, shape an
// oscillator or noise with an envelope, and pass the result to Mix::Add, which fills the dry and
// send buffers. Effects must run after the last note, because it reads the finished send and adds
// delay and reverb to the dry sound.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Samples past the end are dropped, so notes may ring beyond the mix. The cosine and sine gains
// keep the power constant across the pan: 0 gives about 0.707 on both sides, -1 gives left alone.
void Mix::Add(size_t i, double v, double pan, double send)
{
    if (i >= left.size())
        return;
    const double l = v * std::cos((pan + 1) * Pi / 4), r = v * std::sin((pan + 1) * Pi / 4);
    left[i] += static_cast<float>(l);
    right[i] += static_cast<float>(r);
    sendL[i] += static_cast<float>(l * send);
    sendR[i] += static_cast<float>(r * send);
}

// Rounds down, so 0.5 s is sample 22050. The time must not be negative, as the result is unsigned.
size_t At(double seconds) { return static_cast<size_t>(seconds * Rate); }

void Kick(Mix& mix, double when, double gain)
{
    double phase = 0;
    const size_t start = At(when);
    for (size_t i = 0; i < At(0.45); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double freq = 48 + 110 * std::exp(-t * 30);
        // Phase is summed step by step because the pitch falls from 158 Hz towards 48; multiplying
        // the current frequency by t would bend it wrongly.
        phase += 2 * Pi * freq / Rate;
        const double click = i < 60 ? 0.3 * (1.0 - i / 60.0) : 0.0;
        mix.Add(start + i, gain * (std::sin(phase) * std::exp(-t * 7.5) + click), 0.0);
    }
}

void Snare(Mix& mix, double when, double gain, NoiseSource& noise)
{
    const size_t start = At(when);
    double low = 0;
    for (size_t i = 0; i < At(0.25); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double n = noise.Signed();
        // low follows the noise slowly, so n - low keeps its upper part for the rattle.
        low += 0.25 * (n - low);
        const double body = std::sin(2 * Pi * 185 * t) * std::exp(-t * 25);
        mix.Add(start + i, gain * ((n - low) * 0.7 * std::exp(-t * 14) + body * 0.5), 0.1, 0.25);
    }
}

void Hat(Mix& mix, double when, double gain, bool open, NoiseSource& noise)
{
    const size_t start = At(when);
    double previous = 0;
    const double decay = open ? 9 : 45;
    for (size_t i = 0; i < At(open ? 0.3 : 0.08); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double n = noise.Signed();
        // The difference between neighbouring samples cancels slow movement and keeps fast
        // changes.
        const double high = n - previous; // a crude high-pass
        previous = n;
        mix.Add(start + i, gain * 0.35 * high * std::exp(-t * decay), -0.3);
    }
}

void Bass(Mix& mix, double when, double length, double note, double gain)
{
    const size_t start = At(when);
    const double freq = Midi(note);
    double phase = 0, low = 0;
    for (size_t i = 0; i < At(length); ++i) {
        const double t = static_cast<double>(i) / Rate;
        phase = std::fmod(phase + freq / Rate, 1.0);
        const double saw = 2 * phase - 1;
        // The filter closes from 0.14 towards 0.02, giving a bright attack and a dull tail.
        const double cutoff = 0.02 + 0.12 * std::exp(-t * 12);
        low += cutoff * (saw - low);
        // A 5 ms rise and a fall over the last 17 ms or so bring both ends to zero, which avoids
        // clicks.
        const double envelope =
            std::min(1.0, t * 200) * std::exp(-t * 3) * std::min(1.0, (length - t) * 60);
        mix.Add(start + i, gain * low * envelope, 0.0);
    }
}

void Pad(Mix& mix, double when, double length, const std::vector<double>& notes, double gain,
         double brightness)
{
    const size_t start = At(when);
    // Offsets in semitones; the three slightly different saws beat against each other and thicken
    // the note.
    const double detune[3] = {-0.08, 0.0, 0.07};
    for (size_t v = 0; v < notes.size(); ++v) {
        double phases[3] = {0.1 * v, 0.37, 0.71};
        double low = 0;
        // Spreads the notes from left to right: a chord of three lands at -0.5, 0 and 0.5.
        const double pan = (static_cast<double>(v) - 1) * 0.5;
        for (size_t i = 0; i < At(length); ++i) {
            const double t = static_cast<double>(i) / Rate;
            double sum = 0;
            for (int d = 0; d < 3; ++d) {
                phases[d] = std::fmod(phases[d] + Midi(notes[v] + detune[d]) / Rate, 1.0);
                sum += 2 * phases[d] - 1;
            }
            low += brightness * (sum / 3 - low);
            const double envelope = std::min(1.0, t / 0.35) * std::min(1.0, (length - t) / 0.4);
            mix.Add(start + i, gain * low * envelope, pan, 0.5);
        }
    }
}

void Lead(Mix& mix, double when, double length, double note, double gain)
{
    const size_t start = At(when);
    double phase = 0, low = 0;
    for (size_t i = 0; i < At(length); ++i) {
        const double t = static_cast<double>(i) / Rate;
        // The vibrato swings 0.4 percent at 5.5 Hz and fades in over the first quarter second.
        const double vibrato = 1.0 + 0.004 * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t * 4);
        phase = std::fmod(phase + Midi(note) * vibrato / Rate, 1.0);
        // A 40 percent pulse and a saw, weighted 0.6 and 0.4 so that the sum stays within -1 and
        // 1.
        const double wave = (phase < 0.4 ? 1.0 : -1.0) * 0.6 + (2 * phase - 1) * 0.4;
        low += 0.18 * (wave - low);
        const double envelope = std::min(1.0, t * 80) * (0.7 + 0.3 * std::exp(-t * 6)) *
                                std::min(1.0, (length - t) * 40);
        mix.Add(start + i, gain * low * envelope, 0.2, 0.6);
    }
}

// Ping-pong delay of three sixteenths and a small Schroeder reverb on the send.
void Effects(Mix& mix, double beatSeconds)
{
    const size_t frames = mix.Frames();
    const size_t delay = At(beatSeconds * 0.75);
    std::vector<float> echoL(frames), echoR(frames);
    for (size_t i = delay; i < frames; ++i) {
        // Each side reads the other's send and echo, so repeats change sides. At 0.5 s a beat the
        // delay is 16537 samples.
        echoL[i] = static_cast<float>(mix.sendR[i - delay] * 0.5 + echoR[i - delay] * 0.45);
        echoR[i] = static_cast<float>(mix.sendL[i - delay] * 0.5 + echoL[i - delay] * 0.45);
    }
    const int combLengths[4] = {1557, 1617, 1491, 1422};
    const int allpassLengths[2] = {225, 556};
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<float>& in = channel ? mix.sendR : mix.sendL;
        std::vector<float> wet(frames, 0.0f);
        for (int c = 0; c < 4; ++c) {
            // The right channel's combs are 23 samples longer, so the two tails differ and sound
            // wide.
            const size_t n = static_cast<size_t>(combLengths[c] + channel * 23);
            std::vector<float> buffer(n, 0.0f);
            float damp = 0;
            for (size_t i = 0; i < frames; ++i) {
                const float out = buffer[i % n];
                // Smoothing inside the loop makes high notes die sooner. The feedback of 0.8 must
                // stay below 1 for the tail to fade.
                damp = out * 0.6f + damp * 0.4f;
                buffer[i % n] = in[i] + damp * 0.8f;
                wet[i] += out * 0.25f;
            }
        }
        for (int a = 0; a < 2; ++a) {
            const size_t n = static_cast<size_t>(allpassLengths[a]);
            std::vector<float> buffer(n, 0.0f);
            for (size_t i = 0; i < frames; ++i) {
                const float delayed = buffer[i % n];
                const float out = -wet[i] + delayed;
                // The buffer must take the input before wet[i] is overwritten, as the second pass
                // works on the first one's output.
                buffer[i % n] = wet[i] + delayed * 0.5f;
                wet[i] = out;
            }
        }
        std::vector<float>& dry = channel ? mix.right : mix.left;
        const std::vector<float>& echo = channel ? echoR : echoL;
        // Tails stop at the last frame, so the caller has to size the mix with spare time after
        // the music.
        for (size_t i = 0; i < frames; ++i)
            dry[i] += wet[i] * 0.35f + echo[i] * 0.6f;
    }
}

} // namespace synth
