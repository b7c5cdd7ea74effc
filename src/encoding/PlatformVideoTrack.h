// The picture track of a video writer: frames handed over on the caller's
// thread are copied into a small ring; a thread of the track's own converts
// them from RGB to YUV (swscale) into pictures that another of its threads
// encodes (libx264) into the muxer. The three stages overlap: while frame k
// is encoded, frame k+1 is converted and frame k+2 drawn.
// Provides: Open (encoder and conversion), AddStream, Start (the threads),
// Give (one frame, waits while every buffer is taken), Stop (finish or
// abandon the frames waiting), Drain (what the encoder still holds).
// Does not: own the file or the muxer, know about the sound, or stamp by a
// clock: frame k is shown at k/fps.
#pragma once

#include "encoding/PlatformFFmpegHandles.h"
#include "encoding/PlatformVideoMux.h"
#include "encoding/PlatformVideoWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class PlatformVideoTrack {
public:
    explicit PlatformVideoTrack(PlatformVideoMux& mux) : mux(mux) {}
    PlatformVideoTrack(const PlatformVideoTrack&) = delete;
    PlatformVideoTrack& operator=(const PlatformVideoTrack&) = delete;
    // A track whose threads still run is abandoned: the frames waiting are
    // dropped unencoded.
    ~PlatformVideoTrack() { Stop(true); }

    // Sets up libx264 and the conversion for settings' size and rate, after
    // the muxer's output context exists. False with one line in error.
    bool Open(const VideoWriterSettings& settings, std::string& error);
    // The track's stream in the file; false when the container refuses it.
    bool AddStream();
    // Starts the converting and encoding threads, once the file's header is
    // written.
    void Start();

    // The size Open was given.
    int Width() const { return width; }
    int Height() const { return height; }

    // The caller's thread: copies width*height*3 bytes of RGB, bottom row
    // first, into the next free buffer, waiting for one when all are taken.
    // False once the writer has failed.
    bool Give(const std::uint8_t* pixels);
    // Ends the threads: once every frame given is encoded, or, when
    // abandoning, at once. Does nothing when no thread runs.
    void Stop(bool abandon);
    // After Stop: the frames the encoder still holds go to the muxer.
    void Drain();

private:
    // The frames waiting between drawing and conversion: as many as fit in
    // RingBytes, from MinRing to MaxRing. Drawing and encoding times swing
    // from frame to frame (a clip's new picture, a key frame every two
    // seconds), and a ring of a few frames made each stage wait on the
    // other's slow frames; sixteen at 800x600 (23 MB) let both run on.
    static constexpr std::size_t RingBytes = 24u << 20;
    static constexpr std::size_t MinRing = 4;
    static constexpr std::size_t MaxRing = 16;
    // One picture being encoded while the next is converted.
    static constexpr int PictureCount = 2;

    void ConvertFrames();
    void EncodePictures();
    void Convert(const std::uint8_t* pixels, AVFrame* picture);

    PlatformVideoMux& mux;
    int width = 0; // set by Open, read-only after
    int height = 0;

    // The encoding thread's alone once Start has run: Open fills it before
    // the thread exists, and Drain uses it after the thread has ended.
    struct EncoderSide {
        CodecContextHandle codec;
        PacketHandle packet;
        AVStream* stream = nullptr; // the file's, owned by the muxer
    } encoder;

    // The converting thread's alone once Start has run.
    SwsContextHandle converter;

    // Shared by the three threads under mux.lock, signalled on mux.changed
    // (the lock also guards the failure, which a waiting Give must see).
    // Frame k waits in slots[k % size] from given > k until converted >
    // k, then in pictures[k % PictureCount] until done > k. Each buffer is
    // written only by the stage before it and read only by the stage after,
    // each while the counters say it is theirs, so the pixels themselves are
    // copied, converted and encoded without the lock.
    struct Ring {
        std::vector<std::vector<std::uint8_t>> slots; // RGB, bottom row first
        FrameHandle pictures[PictureCount];           // YUV, top row first
        std::int64_t given = 0;                       // frames the caller has handed over
        std::int64_t converted = 0;                   // frames converted (or dropped)
        std::int64_t done = 0;                        // frames encoded (or dropped)
        bool stopping = false;                        // Stop was called: end when all are done
        bool abandoning = false;                      // drop the frames still waiting
    } ring;

    // The track's own threads: started by Start, joined by Stop.
    std::thread converting;
    std::thread encoding;
};
