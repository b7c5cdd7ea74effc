// Decoding the music to PCM over FFmpeg (libavformat, libavcodec,
// libswresample), for the sound track of a captured video.
// Provides: a stretch of the music at a chosen rate and channel count.
// Does not: play anything, or keep the file open between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The music at path from startMs on, for lengthMs, as interleaved 16-bit
// samples at rate Hz in channels channels. out always holds exactly
// round(lengthMs * rate / 1000) sample frames: its first one is the music's
// sample at startMs, and past the music's end it holds silence. False, with
// one line naming the file in error, when the file cannot be read or holds no
// sound; out then holds silence of the same length.
bool PlatformDecodeAudio(const char* path, unsigned startMs, unsigned lengthMs, int rate,
                         int channels, std::vector<std::int16_t>& out, std::string& error);
// How long the music at path lasts, in ms, as its container tells (for an
// Ogg file cut short, where its last page ends); false when the file cannot
// be read as sound or does not say.
bool PlatformAudioLengthMs(const char* path, unsigned& lengthMs);
// "the music ends at 1:13; the script ends at 2:27" when the music at path
// (as opened) ends before endMs, else "".
std::string MusicEndsEarly(const char* path, unsigned endMs);
