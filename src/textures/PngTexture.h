// A still picture from a PNG file, stored bottom row first so that t = 0 is
// the picture's bottom edge. A file that cannot be read leaves id 0 (it
// draws untextured) and shows no message.
#pragma once

#include "textures/Texture.h"

class PngTexture : public Texture {
public:
    bool Load(const char* path) override;
    bool Release() override;
    void Bind() override;
};
