// The run context a test program shares, as one run of the program has one:
// a window (the GL tests make it once, before the first test), a keyboard
// and a frame clock.
#pragma once

#include "show/RunContext.h"

inline RunContext& TestContext()
{
    static RunContext context;
    return context;
}
