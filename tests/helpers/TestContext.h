// The run context a test program shares, as one run of the program has one:
// a window (the GL tests make it once, before the first test), a keyboard,
// a frame clock and the random generator. An effect a test builds by hand
// draws from that generator once given it (Attach).
#pragma once

#include "show/RunContext.h"

inline RunContext& TestContext()
{
    static RunContext context;
    return context;
}

// The shared generator's next number, and its state at start again.
inline int Rand() { return TestContext().random.Next(); }
inline void ResetRand() { TestContext().random.Reset(); }

// An effect built by hand draws from the shared generator, as one a demo
// holds draws from the run's.
template <class SomeEffect> SomeEffect& Attach(SomeEffect& effect)
{
    effect.random = &TestContext().random;
    return effect;
}
