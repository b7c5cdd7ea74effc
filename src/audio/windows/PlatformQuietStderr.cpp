// Windows' sound drivers (WASAPI, DirectSound) print nothing when no device
// is there, so stderr is left as it is.
// Does not: touch stderr.
#include "audio/PlatformQuietStderr.h"

PlatformQuietStderr::PlatformQuietStderr() = default;

PlatformQuietStderr::~PlatformQuietStderr() = default;
