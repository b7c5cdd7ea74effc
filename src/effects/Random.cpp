// The generator.
#include "effects/Random.h"

// Advances the state first, then returns 15 bits of it: from state 1 the first draw is 41.
int RandomGenerator::Next()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
