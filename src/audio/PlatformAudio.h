// Music playback over SDL2_mixer, in the shape of the audio library the
// sound object was written for: numbered output devices, stream handles,
// byte positions and numeric error codes. The music player owns one
// AudioOutput; SDL_mixer plays for the whole process, so one is started at
// a time.
// Devices: 1 is the system's default output; 0 is SDL's silent "dummy"
// driver, which accepts every call and plays nothing.
// Does not: mix several streams; the last stream played is the one heard.
#pragma once

#include "platform/AudioErrors.h"

#include <cstdint>
#include <vector>

class AudioOutput {
public:
    AudioOutput() = default;
    // Frees the output (and every stream) if it is started.
    ~AudioOutput() { Free(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool Start(int device, int frequency);
    void Free();

    // 0 on failure, with the reason in ErrorCode().
    unsigned OpenStream(const char* path);
    // Stops the stream if it plays and gives back what it holds; its handle
    // may be handed out again. 0 or a freed handle: nothing happens.
    void FreeStream(unsigned stream);
    bool Play(unsigned stream, bool restart);
    std::uint64_t SecondsToBytes(unsigned stream, float seconds) const;
    bool SetPosition(unsigned stream, std::uint64_t bytes);
    // Holds or resumes whatever plays.
    void Pause(bool paused);
    // Whether music plays (and is not held).
    bool Playing() const;

    // The error of the most recent call; 0 when it succeeded.
    AudioError ErrorCode() const { return lastError; }

private:
    int SetError(AudioError code);

    AudioError lastError = AudioOk;
    bool started = false;
    int outputFrequency = 0;
    // The loaded music (SDL_mixer's, kept opaque here): handle n is
    // streams[n - 1]; null once freed.
    std::vector<void*> streams;
};
