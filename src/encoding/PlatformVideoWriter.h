// Writing one video file with its music over FFmpeg: H.264 pictures (libx264)
// and AAC sound in an .mp4, .mkv or .mov container.
// Provides: open (everything that can fail is checked there), frames handed
// over as GL reads them, sound appended in order, finish or abandon. The file
// is written under a partial name beside its own (PlatformPartialName) and
// takes its name only when finished whole: until then a file already there is
// left as it was.
// Does not: touch GL, decode the music, or pace anything; frames are stamped
// by their count, not by a clock.
#pragma once

#include "platform/MediaDefaults.h"
#include <cstdint>

#include <cstddef>
#include <memory>
#include <string>

// The frame rates a video can be made at.
constexpr int MinVideoFps = 1;
constexpr int MaxVideoFps = 240;

struct VideoWriterSettings {
    int width = DefaultPictureWidth; // even: the pictures are stored with half-size colour planes
    int height = DefaultPictureHeight;
    int fps = 60;                      // MinVideoFps..MaxVideoFps
    int audioRate = MusicSampleRate;   // the music's samples per second, one AAC can carry
    int audioChannels = MusicChannels; // 1..8, interleaved 16-bit samples
    // Threads the picture encoder may use; 0 lets it take every core. A
    // capture gives it one, so that drawing keeps the other.
    int encoderThreads = 0;
};

struct PlatformVideoWriter;

// Destroying a writer that was not finished, or whose Finish failed,
// abandons it: its thread stops and the partial file is deleted.
struct PlatformVideoWriterCloser {
    void operator()(PlatformVideoWriter* writer) const;
};
using PlatformVideoWriterHandle = std::unique_ptr<PlatformVideoWriter, PlatformVideoWriterCloser>;

// Picks the container by the extension (.mp4, .mkv or .mov), sets up both
// encoders and creates the partial file. On failure (also for a path that is
// a folder or a file the user may not write): an empty handle, one line in
// error that names the file as given or the setting, and no file left behind.
PlatformVideoWriterHandle
PlatformOpenVideoWriter(const char* path, const VideoWriterSettings& settings, std::string& error);

// Frame k (counted from 0, shown at k/fps): size bytes of RGB, bottom row
// first, which must be width*height*3 (anything else fails the writer). The
// pixels are copied and the call returns; conversion and encoding run on the
// writer's own thread. When all of the writer's few frame buffers are still
// waiting, the call waits for one to free up.
// False once the writer has failed; the reason comes from Finish.
bool PlatformWriteVideoFrame(PlatformVideoWriter* writer, const std::uint8_t* pixels,
                             std::size_t size);

// The next sampleFrames frames of interleaved 16-bit sound. The track ends up
// exactly as long as what was given. Handing the sound over in step with the
// frames keeps the muxer's buffer small; any split is valid.
bool PlatformWriteAudio(PlatformVideoWriter* writer, const std::int16_t* samples, int sampleFrames);

// Encodes what is waiting, flushes both encoders, completes the file and
// renames it over path: true when it is there, complete and playable with
// every frame written so far. Otherwise false with the reason in error, the
// file at path as it was, and the partial file deleted.
// The writer must still be destroyed afterwards; nothing else may be called.
bool PlatformFinishVideoWriter(PlatformVideoWriter* writer, std::string& error);
