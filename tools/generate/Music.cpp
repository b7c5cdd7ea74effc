// The presentation's music, Night Drive: an original track at 125 beats per
// minute, four beats to the bar, in sections of whole bars (kick, snare,
// hats, bass, pad chords, a lead with delay, a small reverb).
// Does not: make the sounds themselves (Synth.h) or write the files
// (MusicFiles.h).
#include "Generate.h"
#include "MusicFiles.h"
#include "Synth.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace synth;

constexpr int Bpm = 125;
constexpr int BeatsPerBar = 4;
constexpr double BeatSeconds = 60.0 / Bpm;
constexpr double BarSeconds = BeatSeconds * BeatsPerBar;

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

} // namespace

bool GenerateMusic(const std::string& dataDir)
{
    const std::string dir = dataDir + "/music";
    if (!MakeFolder(dir))
        return false;
    const double seconds = sections[7].startBar * BarSeconds + 1.0;
    Mix mix(At(seconds));
    Compose(mix);
    Effects(mix, BeatSeconds);
    Master(mix);
    const TrackInfo track{"Night Drive",
                          "nightdrive.ogg",
                          Bpm,
                          BeatsPerBar,
                          {std::begin(sections), std::end(sections)},
                          20261215};
    return EncodeVorbis(dir + "/nightdrive.ogg", mix, track) &&
           WriteSectionsFile(dir + "/nightdrive.txt", track);
}
