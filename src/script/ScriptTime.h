// Time values as a script writes them: "=MS" in milliseconds, "#BAR" or
// "#BAR.BEAT" in bars and beats of a tempo.
// Does not: keep the tempo a script is read with (the script does), or
// write a time (the edits do).
#pragma once

#include <string_view>

// A tempo: what a bar and a beat last.
struct Tempo {
    double msPerBeat = 480.0;
    double msPerBar = 1920.0;
};

// The time text names at tempo; 0 for a text that is no time.
unsigned ParseTimeAt(std::string_view text, Tempo tempo);
