// A still picture from a PNG file, stored bottom row first so that t = 0 is
// the picture's bottom edge. A file that cannot be read leaves id 0 (it
// draws untextured) and shows no box; Load says why on stderr, LoadQuietly
// to its caller.
// Does not: keep the pixels after the upload, or resize the picture.
#pragma once

#include "textures/Texture.h"

class PngTexture : public Texture {
public:
    explicit PngTexture(PictureFilter sampling = PictureFilterSmooth) : filter(sampling) {}
    // Gives its GL texture back: destroy it while the GL context is current.
    virtual ~PngTexture();
    bool Load(const char* path) override;
    bool LoadQuietly(const char* path, std::string& why) override;
    bool Release() override;
    void Bind() override;

private:
    PictureFilter filter;
};
