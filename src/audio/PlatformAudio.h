// Music playback over SDL2_mixer, in the shape of the audio library the
// sound object was written for: numbered output devices, stream handles,
// byte positions and numeric error codes.
// Devices: 1 is the system's default output; 0 is SDL's silent "dummy"
// driver, which accepts every call and plays nothing.
// Does not: mix several streams; the last stream played is the one heard.
#pragma once

#include "platform/AudioErrors.h"

#include <cstdint>

bool PlatformAudioStart(int device, int frequency);
void PlatformAudioFree();

// 0 on failure, with the reason in PlatformAudioErrorCode().
unsigned PlatformAudioOpenStream(const char* path);
// Stops the stream if it plays and gives back what it holds; its handle
// may be handed out again. 0 or a freed handle: nothing happens.
void PlatformAudioFreeStream(unsigned stream);
bool PlatformAudioPlay(unsigned stream, bool restart);
std::uint64_t PlatformAudioSecondsToBytes(unsigned stream, float seconds);
bool PlatformAudioSetPosition(unsigned stream, std::uint64_t bytes);
// Holds or resumes whatever plays.
void PlatformAudioPause(bool paused);

// The error of the most recent call; 0 when it succeeded.
AudioError PlatformAudioErrorCode();
