// A video clip as a texture: one 512 by 512 GL texture (four channels, the
// alpha opaque, so that pictures go in without a conversion) that shows the
// frame at `position` (whole frames) whenever it is bound. It does not move
// by itself; the effect that plays it moves `position` and `playMode`
// (2 ping-pong forwards, 3 backwards).
// Binding shows a new frame when the position has reached another one: the
// only file access while drawing, and the decoder allocates as it reads.
// While a frame is drawn, the frame the ping-pong rule comes to next is
// decoded on a thread of the clip's own (FrameAhead); a position that lands
// elsewhere (a jump, a long frame) is decoded when bound, so a clip always
// shows exactly the frame its position names.
#pragma once

#include "decoding/PlatformVideo.h"
#include "gltextures/FrameAhead.h"
#include "platform/ErrorBox.h"
#include "textures/Texture.h"

#include <string>

class AviTexture : public Texture {
public:
    static constexpr int Side = 512;
    // What the box says when a clip does not open, by why it did not.
    static const char* OpenFailureText(VideoOpenResult result)
    {
        return VideoOpenFailureText(result);
    }

    // Failures to open a clip are shown through showError (Load; LoadQuietly
    // shows none).
    explicit AviTexture(ErrorBox showError, PictureFilter filter = PictureFilterSmooth);
    // Closes the clip and gives its GL texture back (GL context current).
    virtual ~AviTexture();

    bool Load(const char* path) override;
    bool LoadQuietly(const char* path, std::string& why) override;
    bool Release() override;
    void Bind() override;
    void Rewind() override;

    int FramesDecoded() const { return framesDecoded; }
    // The frame the ping-pong rule shows after `frame` in the current
    // direction, turning at either end; -1 for a clip that is not stepped.
    int FrameAfter(int frame) const;

private:
    // Load without a word: why says what failed, or, for a clip that opened,
    // why it shows nothing (else it is empty).
    VideoOpenResult Open(const char* path, std::string& why);
    void Upload();

    ErrorBox showError;
    PlatformVideoHandle video;
    FrameAhead ahead; // stopped before video goes (Release)
    int lastFrame = -1;
    int framesDecoded = 0;
    std::string file;       // as messages name it
    bool shortTold = false; // a clip cut short is named once
    PictureFilter filter;
};
