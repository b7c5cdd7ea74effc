// What the two tracks of one video writer share: the file's muxer, which the
// picture track's thread and the caller's sound track feed in turn under one
// lock, and the writer's first failure, which either thread may raise.
// Provides: the output context (owned here, created and completed by the
// writer), AddStream, Encode (a frame in, every packet out muxed), Fail and
// Failed, and the lock and condition variable the picture ring waits on.
// Does not: create, complete or delete the file (the writer does), own or
// pace the tracks, or retry anything: the first failure stops the writer.
#pragma once

#include "decoding/PlatformFFmpegError.h"
#include "encoding/PlatformFFmpegHandles.h"

#include <condition_variable>
#include <mutex>
#include <string>

struct AVStream;

struct PlatformVideoMux {
    // Set by the writer while it opens, before either track runs; read-only
    // after that.
    std::string path; // named in every message
    OutputContextHandle format;

    PlatformVideoMux() = default;
    PlatformVideoMux(const PlatformVideoMux&) = delete;
    PlatformVideoMux& operator=(const PlatformVideoMux&) = delete;

    // A stream in the file for what codec encodes, in the order of calling;
    // null when the container cannot take it. Before the file's header only.
    AVStream* AddStream(const AVCodecContext* codec);

    // Sends frame (null: drain) and muxes every packet that comes out. False,
    // with the failure kept, when encoding or writing failed.
    bool Encode(AVCodecContext* codec, const AVFrame* frame, AVStream* stream, AVPacket* packet);

    // Keeps the first failure: later ones are usually its consequences.
    // Wakes every wait on changed.
    void Fail(const std::string& text);
    bool Failed();

    // Guards failed and failure, and also the picture track's ring, so that
    // a caller waiting for a free frame buffer wakes when the writer fails.
    // changed is signalled whenever any of them changes.
    std::mutex lock;
    std::condition_variable changed;
    bool failed = false;
    std::string failure;

private:
    std::mutex muxLock; // av_interleaved_write_frame, from either thread
};
