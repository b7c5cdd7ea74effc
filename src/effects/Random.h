// The process-wide random generator the effects draw from: the classic C
// library contract, state = state * 214013 + 2531011 (mod 2^32), result =
// bits 16 to 30 of the new state (0 to 32767). Never seeded: every run
// starts from state 1 and so draws the same numbers.
// Does not: seed itself, or serve anything but the effects and their tests.
#pragma once

int Rand();

// For tests: put the generator back to its state at start.
void ResetRand();
