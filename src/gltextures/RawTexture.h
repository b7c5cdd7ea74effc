// A square texture that no file fills: made by Create with undefined
// contents, filled by its maker (pixel upload or frame-buffer copy).
// Does not: read files or keep a copy of the pixels.
#pragma once

#include "textures/Texture.h"

class RawTexture : public Texture {
public:
    RawTexture() = default;
    // Gives its GL texture back: destroy it while the GL context is current.
    virtual ~RawTexture();
    bool Create(int size, int components, unsigned wrap,
                PictureFilter filter = PictureFilterSmooth);
    bool Load(const char* path) override;
    bool Release() override;
    void Bind() override;
};
