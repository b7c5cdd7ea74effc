// Keeps the sound system's own chatter off stderr while a device is probed:
// with no sound card, the libraries below SDL complain there, and the
// fallback to the silent device is meant to be quiet.
// Does not: silence our own messages (none are printed meanwhile). One
// source file per system: on Windows, whose sound drivers print nothing,
// stderr is left alone.
#pragma once

class PlatformQuietStderr {
public:
    PlatformQuietStderr();
    ~PlatformQuietStderr();
    PlatformQuietStderr(const PlatformQuietStderr&) = delete;
    PlatformQuietStderr& operator=(const PlatformQuietStderr&) = delete;

private:
    int saved = -1; // POSIX: stderr as it was
};
