// stderr pointed at /dev/null for a while, and back.
// Does not: quiet output written by another thread meanwhile (it is quieted
// too, being the same descriptor).
#include "audio/PlatformQuietStderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

PlatformQuietStderr::PlatformQuietStderr()
{
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
}

PlatformQuietStderr::~PlatformQuietStderr()
{
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}
