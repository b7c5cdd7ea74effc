// Video textures: a frame is decoded only when the position reaches another one.
#include "gltextures/AviTexture.h"

#include "decoding/PlatformVideo.h"

#include <cstdio>
#include <epoxy/gl.h>

AviTexture::AviTexture(ErrorBox box, PictureFilter sampling)
    : showError(std::move(box)), filter(sampling)
{
}

AviTexture::~AviTexture()
{
    Release();
    GLuint name = id;
    if (name != 0)
        glDeleteTextures(1, &name);
}

bool AviTexture::Load(const char* given)
{
    std::string why;
    const VideoOpenResult result = Open(given, why);
    if (result != VideoOpened) {
        showError(OpenFailureText(result));
        // The box names no file: the line on stderr says which and why.
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
        return false;
    }
    if (!why.empty()) // it opened, but shows nothing, and no box says so
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
    return true;
}

bool AviTexture::LoadQuietly(const char* given, std::string& why)
{
    // A clip that opens but shows nothing is no better than the one it would replace.
    return Open(given, why) == VideoOpened && why.empty();
}

VideoOpenResult AviTexture::Open(const char* given, std::string& why)
{
    Release();
    file = given;
    shortTold = false;
    const char* path = file.c_str();
    VideoInfo info;
    const VideoOpenResult result = PlatformOpenVideo(path, Side, video, info);
    if (result != VideoOpened) {
        why = info.error.empty() ? OpenFailureText(result) : info.error;
        return result;
    }
    why.clear();
    width = info.width;
    height = info.height;
    frameCount = info.frameCount;
    msPerFrame = frameCount > 0 ? static_cast<float>(info.durationMs / frameCount) : 0.0f;

    ahead.Start(video.get(), Side, VideoRgba); // starts black
    lastFrame = -1;
    // A clip that states no frame count is never stepped; if not even its
    // first frame decodes, it shows nothing at all.
    if (frameCount == 0) {
        if (ahead.Decode(0))
            lastFrame = 0; // uploaded below: the first Bind has nothing to decode
        else
            why = "no frame to show (the clip is empty)";
    }
    // Opened again, it keeps its GL name.
    GLuint name = id;
    if (name == 0)
        glGenTextures(1, &name);
    id = name;
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint sampling = filter == PictureFilterNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    // Opaque alpha: drawn with the texture environment's modulation, as
    // everywhere here, it shows as a picture without alpha would.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Side, Side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 ahead.Picture());
    position = 0.0f;
    playMode = ClipPlayForwards;
    return VideoOpened;
}

bool AviTexture::Release()
{
    ahead.Stop();
    video.reset();
    return true;
}

void AviTexture::Rewind()
{
    if (!video)
        return;
    position = 0.0f;
    playMode = ClipPlayForwards;
}

void AviTexture::Bind()
{
    const int frame = static_cast<int>(position);
    if (video && frame != lastFrame) {
        // The frame decoded ahead, when it is this one; else decoded now.
        bool decoded = false;
        if (!ahead.Take(frame, decoded))
            decoded = ahead.Decode(frame);
        // A frame that cannot be decoded leaves the previous picture in place.
        if (decoded) {
            ++framesDecoded;
            Upload();
        } else if (frame > 0 && frame < frameCount && !shortTold) {
            // Its frames ran out before the count it states: it plays on its
            // last picture. Said once, when it happens.
            shortTold = true;
            std::fprintf(stderr, "%s: ends before frame %d of its %d (cut short?)\n", file.c_str(),
                         frame + 1, frameCount);
        }
        lastFrame = frame;
        ahead.Request(FrameAfter(frame));
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
}

void AviTexture::Upload()
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, ahead.Picture());
}

int AviTexture::FrameAfter(int frame) const
{
    if (frameCount <= 1 || frame < 0 || frame >= frameCount)
        return -1;
    // As the player moves it: forwards to the last frame, then backwards to
    // the first, and so on.
    if (playMode == ClipPlayForwards)
        return frame + 1 < frameCount ? frame + 1 : frame - 1;
    if (playMode == ClipPlayBackwards)
        return frame > 0 ? frame - 1 : frame + 1;
    return -1;
}
