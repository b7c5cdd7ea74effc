// One GL texture behind three operations: load from a file, release, bind.
// The video fields serve video textures only and are driven by their player.
// Does not: decide which file kind a path is (the registry does).
#pragma once

#include <cstdint>
#include <string>

// How pictures are sampled where they are drawn scaled: smoothly (bilinear,
// the presentation's look), or from the nearest texel (less work for a
// software renderer; --fast, when playing live).
enum PictureFilter : std::int32_t { PictureFilterSmooth, PictureFilterNearest };

// How a clip's player moves its position (playMode); a clip starts forwards.
// Other values leave the position where it is.
enum ClipPlayMode : std::int32_t { ClipPlayForwards = 2, ClipPlayBackwards = 3 };

class Texture {
public:
    Texture() = default;
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // path is the file to open, as messages name it (the registry gives it
    // in the project).
    virtual bool Load(const char* path) = 0;
    // Load for a caller that says itself what failed (a file read again while
    // the author works): no box and nothing on stderr. False when the file
    // gave nothing to show, with the reason (without the file's name) in why;
    // a kind that cannot fail leaves why empty.
    virtual bool LoadQuietly(const char* path, std::string& why)
    {
        why.clear();
        return Load(path);
    }
    virtual bool Release() = 0;
    virtual void Bind() = 0;
    // A clip goes back to its first frame, playing forwards; others stay.
    virtual void Rewind() {}

    std::int32_t playMode = 0; // a ClipPlayMode for clips
    std::uint32_t id = 0;
    std::int32_t width = 0; // the picture's size, not the GL allocation's
    std::int32_t height = 0;
    std::int32_t depth = 0;
    std::int32_t frameCount = 0;
    float position = 0.0f;
    float msPerFrame = 0.0f;
};
