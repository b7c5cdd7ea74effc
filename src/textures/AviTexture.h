// A video clip as a texture: one 512 by 512 RGB GL texture that shows the
// frame at `position` (whole frames) whenever it is bound. It does not move
// by itself; the effect that plays it moves `position` and `playMode`
// (2 ping-pong forwards, 3 backwards).
// Binding decodes a frame when the position has reached another one: the
// only file access while drawing, and the decoder allocates as it reads.
#pragma once

#include "platform/ErrorBox.h"
#include "platform/PlatformVideo.h"
#include "textures/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

class AviTexture : public Texture {
public:
    static constexpr int Side = 512;

    // Failures to open a clip are shown through showError.
    explicit AviTexture(ErrorBox showError);
    // Closes the clip and gives its GL texture back (GL context current).
    virtual ~AviTexture();

    bool Load(const char* path) override;
    bool Release() override;
    void Bind() override;
    void Rewind() override;

    int FramesDecoded() const { return framesDecoded; }

private:
    ErrorBox showError;
    PlatformVideoHandle video;
    std::vector<std::uint8_t> pixels;
    int lastFrame = -1;
    int framesDecoded = 0;
    std::string file;       // as messages name it
    bool shortTold = false; // a clip cut short is named once
};
