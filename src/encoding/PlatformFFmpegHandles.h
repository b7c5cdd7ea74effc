// Typed handles for the FFmpeg objects the platform layer makes: each is a
// std::unique_ptr whose deleter calls the one function that frees that kind,
// so an owner gives its objects back by going out of scope.
// Does not: include FFmpeg (the types are only declared here), make any of
// the objects, or share them; a handle is the one owner of what it holds.
#pragma once

#include <memory>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// A muxer's context made by avformat_alloc_output_context2. The file it
// writes (pb), when still open, is closed first, without a trailer: a file
// that was not completed is left as far as it got.
struct OutputContextFree {
    void operator()(AVFormatContext* format) const;
};
using OutputContextHandle = std::unique_ptr<AVFormatContext, OutputContextFree>;

struct CodecContextFree {
    void operator()(AVCodecContext* codec) const;
};
using CodecContextHandle = std::unique_ptr<AVCodecContext, CodecContextFree>;

struct FrameFree {
    void operator()(AVFrame* frame) const;
};
using FrameHandle = std::unique_ptr<AVFrame, FrameFree>;

struct PacketFree {
    void operator()(AVPacket* packet) const;
};
using PacketHandle = std::unique_ptr<AVPacket, PacketFree>;

struct SwsContextFree {
    void operator()(SwsContext* converter) const;
};
using SwsContextHandle = std::unique_ptr<SwsContext, SwsContextFree>;

// Options FFmpeg fills and replaces through an AVDictionary**: build them in
// a plain pointer, then hand what is left to a handle.
struct DictionaryFree {
    void operator()(AVDictionary* options) const;
};
using DictionaryHandle = std::unique_ptr<AVDictionary, DictionaryFree>;
