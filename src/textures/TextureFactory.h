// Where the registry gets its texture objects from. The GL factory
// (gltextures/GLTextureFactory.h) makes the real kinds (PNG, video, raw) and
// uploads to the current GL context; tests
// and headless tools hand the registry a factory of their own whose textures
// touch no GL, so that whatever reads the registry runs without a window.
// Does not: register or own the textures it makes (the registry does).
#pragma once

#include "platform/ErrorBox.h"

#include <memory>
#include <string>

class Texture;

class TextureFactory {
public:
    virtual ~TextureFactory() = default;

    // A texture of the kind the extension names, not loaded yet; null when
    // the extension names no kind ("png" and "avi", exactly, for GL).
    virtual std::unique_ptr<Texture> MakeForExtension(const std::string& extension) = 0;
    // A 2 by 2 texture of one colour, made and filled.
    virtual std::unique_ptr<Texture> MakeColor(unsigned char r, unsigned char g,
                                               unsigned char b) = 0;
};
