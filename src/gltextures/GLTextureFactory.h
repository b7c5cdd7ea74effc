// The factory of the presentation's GL textures, for the registry.
// Does not: register the textures it makes (the registry does).
#pragma once

#include "platform/ErrorBox.h"
#include "textures/Texture.h"
#include "textures/TextureFactory.h"

#include <memory>

// The textures of the presentation: PngTexture, AviTexture (whose failures
// show through showError) and RawTexture, pictures and clips sampled as
// filter says. Needs a current GL context.
std::unique_ptr<TextureFactory> MakeGLTextureFactory(ErrorBox showError,
                                                     PictureFilter filter = PictureFilterSmooth);
