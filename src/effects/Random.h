// The random generator the effects draw from, one to a run: the classic C
// library contract, state = state * 214013 + 2531011 (mod 2^32), result =
// bits 16 to 30 of the new state (0 to 32767). Never seeded: every run
// starts from state 1 and so draws the same numbers. The run's context
// holds the one generator; the demo hands it to every effect.
// Does not: seed itself, or serve anything but the effects and their tests.
#pragma once

#include <cstdint>

class RandomGenerator {
public:
    int Next();
    // Back to the state at start (a jump replays the run from there).
    void Reset() { state = 1; }

private:
    std::uint32_t state = 1;
};
