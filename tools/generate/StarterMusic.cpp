// The starter track that `demo --new` puts in a new project: sixteen bars at
// 120 beats per minute, four beats to the bar (a beat is 500 ms, a bar two
// seconds), with sections of whole bars that are easy to hear: the pad alone,
// then the drums, then a lead, then one last kick.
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

constexpr int Bpm = 120;
constexpr int BeatsPerBar = 4;
constexpr double BeatSeconds = 60.0 / Bpm;
constexpr double BarSeconds = BeatSeconds * BeatsPerBar;

enum { Intro, Groove, Melody, Ending, End };

// Bars at which the sections start, in the order above; the last entry is
// the end of the music.
const Section sections[] = {{"intro", 0}, {"groove", 4}, {"lead", 8}, {"ending", 14}, {"end", 16}};

int SectionAt(int bar)
{
    int index = Intro;
    for (int i = Intro; i < End; ++i)
        if (bar >= sections[i].startBar)
            index = i;
    return index;
}

// Chords C G Am F, one bar each; the lead in eighths (0 a rest) over two bars.
void Compose(Mix& mix)
{
    NoiseSource noise(7);
    const double roots[4] = {48, 43, 45, 41}; // C3 G2 A2 F2
    const std::vector<double> chords[4] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    const double melody[2][16] = {{72, 0, 76, 79, 76, 0, 74, 72, 74, 0, 71, 74, 79, 0, 74, 0},
                                  {76, 0, 72, 69, 72, 0, 76, 77, 77, 0, 76, 72, 69, 0, 72, 0}};
    for (int bar = 0; bar < sections[End].startBar; ++bar) {
        const int section = SectionAt(bar);
        const double t0 = bar * BarSeconds;
        const int chord = bar % 4;
        if (section == Ending) {
            if (bar == sections[Ending].startBar) { // one last kick; the chord rings out
                Kick(mix, t0, 0.9);
                Pad(mix, t0, BarSeconds * 2 - 0.2, {48, 60, 64, 67, 72}, 0.16, 0.04);
                Bass(mix, t0, BarSeconds, roots[0], 0.55);
            }
            continue;
        }
        const bool drums = section != Intro;
        Pad(mix, t0, BarSeconds + 0.3, chords[chord], section == Intro ? 0.06 + 0.02 * bar : 0.13,
            section == Melody ? 0.05 : 0.035);
        for (int beat = 0; beat < BeatsPerBar; ++beat) {
            const double tb = t0 + beat * BeatSeconds;
            if (drums)
                Kick(mix, tb, 0.9);
            if (drums && beat % 2 == 1)
                Snare(mix, tb, 0.5, noise);
            for (int sixteenth = 0; sixteenth < 4; ++sixteenth) {
                const bool offbeat = sixteenth == 2;
                if ((section == Intro && bar >= 2 && offbeat) || (drums && sixteenth % 2 == 0))
                    Hat(mix, tb + sixteenth * BeatSeconds / 4, offbeat ? 0.5 : 0.3, false, noise);
            }
            if (drums)
                for (int eighth = 0; eighth < 2; ++eighth)
                    Bass(mix, tb + eighth * BeatSeconds / 2, BeatSeconds / 2 * 0.9,
                         roots[chord] + (eighth ? 12 : 0), 0.45);
        }
        if (section == Melody) {
            const double* line = melody[(bar / 2) % 2];
            const int half = bar % 2;
            for (int step = 0; step < 8; ++step)
                if (const double note = line[half * 8 + step]; note > 0)
                    Lead(mix, t0 + step * BeatSeconds / 2, BeatSeconds / 2 * 0.85, note, 0.17);
        }
    }
}

} // namespace

bool GenerateStarterMusic(const std::string& dataDir)
{
    const std::string dir = dataDir + "/music";
    if (!MakeFolder(dir))
        return false;
    Mix mix(At(sections[End].startBar * BarSeconds + 1.0));
    Compose(mix);
    Effects(mix, BeatSeconds);
    Master(mix);
    const TrackInfo track{
        "Starter", "starter.ogg", Bpm, BeatsPerBar, {std::begin(sections), std::end(sections)},
        20260116};
    return EncodeVorbis(dir + "/starter.ogg", mix, track) &&
           WriteSectionsFile(dir + "/starter.txt", track);
}
