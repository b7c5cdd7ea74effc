// Reading video frames over FFmpeg (libavformat, libavcodec, libswscale).
// Provides: opening a file's video stream, its frame size, frame count and
// duration, and frame i stretched to a square RGB picture, bottom row first.
// Does not: touch GL, or play anything by itself; callers ask for frames.
#pragma once

#include <cstdint>
#include <memory>

struct PlatformVideo;

// Closes the stream and frees the decoder when the handle goes.
struct PlatformVideoCloser {
    void operator()(PlatformVideo* video) const;
};
using PlatformVideoHandle = std::unique_ptr<PlatformVideo, PlatformVideoCloser>;

enum VideoOpenResult { VideoOpened, VideoNoStream, VideoNoDecoder };

struct VideoInfo {
    int width = 0;
    int height = 0;
    int frameCount = 0;
    double durationMs = 0.0; // time just past the last frame
};

// On success video holds the open stream; on failure it is empty.
VideoOpenResult PlatformOpenVideo(const char* path, int side, PlatformVideoHandle& video,
                                  VideoInfo& info);

// Decodes frame index into side x side x 3 bytes of RGB, bottom row first.
// False (and pixels untouched) when the frame cannot be had.
bool PlatformDecodeFrame(PlatformVideo* video, int index, std::uint8_t* pixels);
