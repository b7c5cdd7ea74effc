// Reading video frames over FFmpeg (libavformat, libavcodec, libswscale).
// Provides: opening a file's video stream, its frame size, frame count and
// duration, and frame i stretched to a square RGB picture, bottom row first.
// Does not: touch GL, or play anything by itself; callers ask for frames.
// Clips beyond the limits below are refused when opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct PlatformVideo;

// Closes the stream and frees the decoder when the handle goes.
struct PlatformVideoCloser {
    void operator()(PlatformVideo* video) const;
};
using PlatformVideoHandle = std::unique_ptr<PlatformVideo, PlatformVideoCloser>;

enum VideoOpenResult { VideoOpened, VideoNoStream, VideoNoDecoder };

// What a user is told when a clip does not open, by why it did not.
inline const char* VideoOpenFailureText(VideoOpenResult result)
{
    return result == VideoNoStream ? "Failed to open an AVI stream" : "Failed to open an AVI frame";
}

constexpr int VideoMaxSide = 8192;      // pixels, across and down
constexpr int VideoMaxFrames = 1000000; // 11 hours at 25 frames per second

struct VideoInfo {
    int width = 0;
    int height = 0;
    int frameCount = 0;
    double durationMs = 0.0; // time just past the last frame
    // Why opening failed, in one line without the file's name ("too large:
    // 20000 x 20000 (at most 8192 x 8192)", FFmpeg's own words, ...); empty
    // once opened.
    std::string error;
};

// On success video holds the open stream; on failure it is empty. A clip too
// large or too long counts as VideoNoStream.
VideoOpenResult PlatformOpenVideo(const char* path, int side, PlatformVideoHandle& video,
                                  VideoInfo& info);

// The same for a whole clip file already in memory, read through FFmpeg's
// custom I/O without a file of its own; the bytes are copied, the caller's
// may go at once. A format that would open further files fails.
VideoOpenResult PlatformOpenVideoMemory(const std::uint8_t* data, std::size_t size, int side,
                                        PlatformVideoHandle& video, VideoInfo& info);

// How a decoded picture's pixels are laid out: 3 bytes (R, G, B), or 4 with
// an opaque alpha (R, G, B, 255), which a GL texture of four channels takes
// as it is, without a conversion.
enum VideoPixelLayout { VideoRgb, VideoRgba };

// Decodes frame index into side x side pixels of the layout given (3 or 4
// bytes each), bottom row first. False (and pixels untouched) when the frame
// cannot be had, also when reaching it takes over a second, as only a broken
// clip does. One video is used by one thread at a time.
bool PlatformDecodeFrame(PlatformVideo* video, int index, std::uint8_t* pixels,
                         VideoPixelLayout layout = VideoRgb);
