// The sound track of a video writer: interleaved 16-bit samples, appended in
// order on the caller's thread, gathered into AAC frames of planar float and
// encoded (FFmpeg's native AAC encoder) into the muxer.
// Provides: Open, AddStream, Append (any split of the sound), Flush (the
// short last frame and what the encoder holds).
// Does not: resample or mix (the samples come at the settings' rate and
// channel count), run a thread of its own, or own the file or the muxer.
#pragma once

#include "encoding/PlatformFFmpegHandles.h"
#include "encoding/PlatformVideoMux.h"
#include "encoding/PlatformVideoWriter.h"

#include <cstdint>
#include <string>

class PlatformAudioTrack {
public:
    explicit PlatformAudioTrack(PlatformVideoMux& mux) : mux(mux) {}
    PlatformAudioTrack(const PlatformAudioTrack&) = delete;
    PlatformAudioTrack& operator=(const PlatformAudioTrack&) = delete;

    // Sets up the encoder for settings' rate and channels, after the muxer's
    // output context exists. False with one line in error.
    bool Open(const VideoWriterSettings& settings, std::string& error);
    // The track's stream in the file; false when the container refuses it.
    bool AddStream();

    // The next sampleFrames frames of sound; false once the writer has failed.
    bool Append(const std::int16_t* samples, int sampleFrames);
    // Encodes the short last frame, if any, then drains the encoder; stops
    // at the writer's first failure.
    void Flush();

private:
    bool EncodeSound();

    PlatformVideoMux& mux;
    int channels = 0; // set by Open, read-only after

    // Everything below is the caller's thread's alone.
    CodecContextHandle codec;
    FrameHandle sound; // one AAC frame, filled across calls
    PacketHandle packet;
    AVStream* stream = nullptr; // the file's, owned by the muxer
    int soundFill = 0;          // sample frames waiting in sound
    std::int64_t soundPts = 0;  // sample frames handed to the encoder
};
