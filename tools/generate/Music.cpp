// The music: an original track synthesized here (kick, snare, hats, bass,
// pad chords, a lead with delay, a small reverb) at 125 beats per minute,
// four beats to the bar, in sections of whole bars, written as Ogg Vorbis
// with a text file beside it that gives the tempo and the sections' bars.
#include "Generate.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Rate = 44100;
constexpr int Bpm = 125;
constexpr int BeatsPerBar = 4;
constexpr double BeatSeconds = 60.0 / Bpm;
constexpr double BarSeconds = BeatSeconds * BeatsPerBar;

struct Section {
    const char* name;
    int startBar;
};

// Bars at which the sections start; the last entry is the end of the music.
const Section sections[] = {{"intro", 0},  {"build", 8},   {"main", 16},   {"break", 32},
                            {"main2", 40}, {"finale", 56}, {"ending", 72}, {"end", 76}};

int SectionAt(int bar)
{
    int index = 0;
    for (int i = 0; i < 7; ++i)
        if (bar >= sections[i].startBar)
            index = i;
    return index;
}

enum { Intro, Build, Main, Break, Main2, Finale, Ending };

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

struct Mix {
    std::vector<float> left, right, sendL, sendR;
    explicit Mix(size_t frames) : left(frames), right(frames), sendL(frames), sendR(frames) {}
    size_t Frames() const { return left.size(); }
    void Add(size_t i, double v, double pan, double send = 0.0)
    {
        if (i >= left.size())
            return;
        const double l = v * std::cos((pan + 1) * Pi / 4), r = v * std::sin((pan + 1) * Pi / 4);
        left[i] += static_cast<float>(l);
        right[i] += static_cast<float>(r);
        sendL[i] += static_cast<float>(l * send);
        sendR[i] += static_cast<float>(r * send);
    }
};

size_t At(double seconds) { return static_cast<size_t>(seconds * Rate); }

void Kick(Mix& mix, double when, double gain)
{
    double phase = 0;
    const size_t start = At(when);
    for (size_t i = 0; i < At(0.45); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double freq = 48 + 110 * std::exp(-t * 30);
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
        const double cutoff = 0.02 + 0.12 * std::exp(-t * 12);
        low += cutoff * (saw - low);
        const double envelope =
            std::min(1.0, t * 200) * std::exp(-t * 3) * std::min(1.0, (length - t) * 60);
        mix.Add(start + i, gain * low * envelope, 0.0);
    }
}

void Pad(Mix& mix, double when, double length, const std::vector<double>& notes, double gain,
         double brightness)
{
    const size_t start = At(when);
    const double detune[3] = {-0.08, 0.0, 0.07};
    for (size_t v = 0; v < notes.size(); ++v) {
        double phases[3] = {0.1 * v, 0.37, 0.71};
        double low = 0;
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
        const double vibrato = 1.0 + 0.004 * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t * 4);
        phase = std::fmod(phase + Midi(note) * vibrato / Rate, 1.0);
        const double wave = (phase < 0.4 ? 1.0 : -1.0) * 0.6 + (2 * phase - 1) * 0.4;
        low += 0.18 * (wave - low);
        const double envelope = std::min(1.0, t * 80) * (0.7 + 0.3 * std::exp(-t * 6)) *
                                std::min(1.0, (length - t) * 40);
        mix.Add(start + i, gain * low * envelope, 0.2, 0.6);
    }
}

// Ping-pong delay of three sixteenths and a small Schroeder reverb on the send.
void Effects(Mix& mix)
{
    const size_t frames = mix.Frames();
    const size_t delay = At(BeatSeconds * 0.75);
    std::vector<float> echoL(frames), echoR(frames);
    for (size_t i = delay; i < frames; ++i) {
        echoL[i] = static_cast<float>(mix.sendR[i - delay] * 0.5 + echoR[i - delay] * 0.45);
        echoR[i] = static_cast<float>(mix.sendL[i - delay] * 0.5 + echoL[i - delay] * 0.45);
    }
    const int combLengths[4] = {1557, 1617, 1491, 1422};
    const int allpassLengths[2] = {225, 556};
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<float>& in = channel ? mix.sendR : mix.sendL;
        std::vector<float> wet(frames, 0.0f);
        for (int c = 0; c < 4; ++c) {
            const size_t n = static_cast<size_t>(combLengths[c] + channel * 23);
            std::vector<float> buffer(n, 0.0f);
            float damp = 0;
            for (size_t i = 0; i < frames; ++i) {
                const float out = buffer[i % n];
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
                buffer[i % n] = wet[i] + delayed * 0.5f;
                wet[i] = out;
            }
        }
        std::vector<float>& dry = channel ? mix.right : mix.left;
        const std::vector<float>& echo = channel ? echoR : echoL;
        for (size_t i = 0; i < frames; ++i)
            dry[i] += wet[i] * 0.35f + echo[i] * 0.6f;
    }
}

// The arrangement: chords Am F C G, one bar each.
void Compose(Mix& mix)
{
    NoiseSource noise(99);
    const double roots[4] = {45, 41, 48, 43}; // A2 F2 C3 G2
    const std::vector<double> chords[4] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    // Lead: eighth-note steps (0 rest) over two bars, per chord pair.
    const double melody[2][16] = {{69, 0, 72, 74, 76, 0, 74, 72, 69, 0, 0, 72, 77, 76, 74, 72},
                                  {72, 0, 76, 79, 76, 0, 74, 72, 74, 0, 71, 72, 74, 0, 67, 0}};
    const int endBar = sections[7].startBar;
    for (int bar = 0; bar < endBar; ++bar) {
        const int section = SectionAt(bar);
        const double t0 = bar * BarSeconds;
        const int chord = bar % 4;
        const bool drums =
            section == Build || section == Main || section == Main2 || section == Finale;
        if (section == Ending) {
            if (bar == sections[6].startBar) { // one last downbeat, the chord rings out
                Kick(mix, t0, 0.9);
                Pad(mix, t0, BarSeconds * 4 - 0.2, {45, 57, 60, 64, 69}, 0.16, 0.04);
                Bass(mix, t0, BarSeconds * 2, roots[0], 0.55);
            }
            continue;
        }
        const double padGain = section == Intro ? 0.05 + 0.1 * bar / 8.0 : 0.13;
        Pad(mix, t0, BarSeconds + 0.3, chords[chord], padGain,
            section == Finale  ? 0.06
            : section == Break ? 0.02
                               : 0.035);
        for (int beat = 0; beat < BeatsPerBar; ++beat) {
            const double tb = t0 + beat * BeatSeconds;
            if (drums)
                Kick(mix, tb, section == Build ? 0.75 + 0.15 * (bar - 8) / 8.0 : 0.9);
            if (drums && section != Build && (beat == 1 || beat == 3))
                Snare(mix, tb, 0.5, noise);
            for (int sixteenth = 0; sixteenth < 4; ++sixteenth) {
                const double ts = tb + sixteenth * BeatSeconds / 4;
                const bool offbeat = sixteenth == 2;
                if ((section == Intro && bar >= 4 && offbeat) ||
                    (section == Build && sixteenth % 2 == 0) || (drums && section != Build))
                    Hat(mix, ts, offbeat ? 0.5 : 0.3, offbeat && section == Finale, noise);
            }
            if (section != Intro && section != Break)
                for (int eighth = 0; eighth < 2; ++eighth)
                    Bass(mix, tb + eighth * BeatSeconds / 2, BeatSeconds / 2 * 0.9,
                         roots[chord] + (eighth ? 12 : 0), 0.45);
        }
        if (section == Build && bar == 15) // a snare roll into the main part
            for (int i = 0; i < 16; ++i)
                Snare(mix, t0 + i * BeatSeconds / 4, 0.15 + 0.4 * i / 16.0, noise);
        if (section == Main || section == Break || section == Main2 || section == Finale) {
            const double* line = melody[(bar / 2) % 2 == 0 ? 0 : 1];
            const int half = bar % 2;
            const double octave = section == Finale ? 12 : 0;
            const double gain = section == Break ? 0.12 : 0.17;
            for (int step = 0; step < 8; ++step) {
                const double note = line[half * 8 + step];
                if (note > 0 && !(section == Main && bar < 20 && step % 2))
                    Lead(mix, t0 + step * BeatSeconds / 2, BeatSeconds / 2 * 0.85, note + octave,
                         gain);
            }
        }
    }
}

bool Encode(const std::string& path, const std::vector<float>& left,
            const std::vector<float>& right)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "generate: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, Rate, 0.4f) != 0) {
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Night Drive");
    vorbis_comment_add_tag(&comment, "BPM", "125");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20261215); // a fixed serial: the same bytes every run
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    bool ok = true;
    while (ogg_stream_flush(&stream, &page)) {
        ok &= std::fwrite(page.header, 1, page.header_len, file) == size_t(page.header_len);
        ok &= std::fwrite(page.body, 1, page.body_len, file) == size_t(page.body_len);
    }
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min(chunk, left.size() - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(left.begin() + done, left.begin() + done + n, buffer[0]);
            std::copy(right.begin() + done, right.begin() + done + n, buffer[1]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page)) {
                    ok &= std::fwrite(page.header, 1, page.header_len, file) ==
                          size_t(page.header_len);
                    ok &= std::fwrite(page.body, 1, page.body_len, file) == size_t(page.body_len);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
        if (n == 0 && !eos) // everything is out once the last page is written
            eos = true;
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ok &= std::fclose(file) == 0;
    if (!ok)
        std::fprintf(stderr, "generate: writing %s failed\n", path.c_str());
    return ok;
}

bool WriteTempoFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file,
                 "# Night Drive: tempo and sections, for the script author.\n"
                 "# In the script: LoadMusic nightdrive.ogg %d %d, then #BAR times.\n"
                 "bpm %d\nbeats_per_bar %d\nms_per_beat %d\nms_per_bar %d\n",
                 Bpm, BeatsPerBar, Bpm, BeatsPerBar, 60000 / Bpm, 60000 / Bpm * BeatsPerBar);
    for (const Section& section : sections)
        std::fprintf(file, "section %-7s bar %d\n", section.name, section.startBar);
    return std::fclose(file) == 0;
}

} // namespace

bool GenerateMusic(const std::string& dataDir)
{
    const std::string dir = dataDir + "/music";
    if (!MakeFolder(dir))
        return false;
    const double seconds = sections[7].startBar * BarSeconds + 1.0;
    Mix mix(At(seconds));
    Compose(mix);
    Effects(mix);
    // A steady level without clipping: a gentle limiter, then the peak at the
    // ceiling. The ceiling is what goes into the encoder; Vorbis overshoots it
    // (by 0.96 dB on this track at -1 dBFS), and what a player decodes must
    // stay below -1 dBFS, so the ceiling leaves that much room and more.
    constexpr float Ceiling = 0.75f; // -2.5 dBFS
    float peak = 0.0f;
    for (size_t i = 0; i < mix.Frames(); ++i) {
        mix.left[i] = std::tanh(mix.left[i] * 1.2f);
        mix.right[i] = std::tanh(mix.right[i] * 1.2f);
        peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    }
    const float scale = peak > 0 ? Ceiling / peak : 1.0f;
    const size_t fade = At(0.8);
    for (size_t i = 0; i < mix.Frames(); ++i) {
        float g = scale;
        if (i + fade > mix.Frames()) // the reverb's tail fades to silence
            g *= static_cast<float>(mix.Frames() - i) / static_cast<float>(fade);
        mix.left[i] *= g;
        mix.right[i] *= g;
    }
    return Encode(dir + "/nightdrive.ogg", mix.left, mix.right) &&
           WriteTempoFile(dir + "/nightdrive.txt");
}
