// The picture track of a video writer: frames handed over on the caller's
// thread are copied into a small ring; a thread of the track's own converts
// them from RGB to YUV (swscale) and encodes them (libx264) into the muxer.
// Provides: Open (encoder and conversion), AddStream, Start (the thread),
// Give (one frame, waits while every buffer is taken), Stop (finish or
// abandon the frames waiting), Drain (what the encoder still holds).
// Does not: own the file or the muxer, know about the sound, or stamp by a
// clock: frame k is shown at k/fps.
#pragma once

#include "platform/PlatformFFmpegHandles.h"
#include "platform/PlatformVideoMux.h"
#include "platform/PlatformVideoWriter.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class PlatformVideoTrack {
public:
    explicit PlatformVideoTrack(PlatformVideoMux& mux) : mux(mux) {}
    PlatformVideoTrack(const PlatformVideoTrack&) = delete;
    PlatformVideoTrack& operator=(const PlatformVideoTrack&) = delete;
    // A track whose thread still runs is abandoned: the frames waiting are
    // dropped unencoded.
    ~PlatformVideoTrack() { Stop(true); }

    // Sets up libx264 and the conversion for settings' size and rate, after
    // the muxer's output context exists. False with one line in error.
    bool Open(const VideoWriterSettings& settings, std::string& error);
    // The track's stream in the file; false when the container refuses it.
    bool AddStream();
    // Starts the encoding thread, once the file's header is written.
    void Start();

    // The caller's thread: copies width*height*3 bytes of RGB, bottom row
    // first, into the next free buffer, waiting for one when all are taken.
    // False once the writer has failed.
    bool Give(const std::uint8_t* pixels);
    // Ends the thread: once every frame given is encoded, or, when
    // abandoning, at once. Does nothing when no thread runs.
    void Stop(bool abandon);
    // After Stop: the frames the encoder still holds go to the muxer.
    void Drain();

private:
    // Enough to keep the encoder busy while the next frame is drawn; more
    // would only delay the back-pressure on a renderer faster than the encoder.
    static constexpr int RingSize = 4;

    void EncodePictures();
    void EncodePicture(const std::uint8_t* pixels, std::int64_t index);

    PlatformVideoMux& mux;
    int width = 0; // set by Open, read-only after
    int height = 0;

    // The encoding thread's alone once Start has run: Open fills it before
    // the thread exists, and Drain uses it after the thread has ended.
    struct EncoderSide {
        CodecContextHandle codec;
        SwsContextHandle converter;
        FrameHandle picture;
        PacketHandle packet;
        AVStream* stream = nullptr; // the file's, owned by the muxer
    } encoder;

    // Shared by both threads under mux.lock, signalled on mux.changed (the
    // lock also guards the failure, which a waiting Give must see). Frame k
    // waits in slots[k % RingSize] from given > k until done > k: the caller
    // writes a slot only while it is free, the thread reads it only while it
    // waits, so the pixels themselves are copied and read without the lock.
    struct Ring {
        std::vector<std::uint8_t> slots[RingSize];
        std::int64_t given = 0;  // frames the caller has handed over
        std::int64_t done = 0;   // frames the thread has encoded or dropped
        bool stopping = false;   // Stop was called: end when done == given
        bool abandoning = false; // drop the frames still waiting
    } ring;

    // The caller's thread: started by Start, joined by Stop.
    std::thread thread;
};
