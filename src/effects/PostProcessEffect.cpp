// PostProcessEffect: texture lookup.
#include "effects/PostProcessEffect.h"

#include "effects/TextureLookup.h"

namespace {

const char* const textureNames[] = {"noise"};

} // namespace

int PostProcessEffect::Init()
{
    return LookUpTextures(textures, textureNames, pictures, TextureCount);
}
