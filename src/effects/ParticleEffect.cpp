// ParticleEffect: texture lookup.
#include "effects/ParticleEffect.h"

#include "effects/TextureLookup.h"

namespace {

const char* const textureNames[] = {"particle", "particle2"};

} // namespace

int ParticleEffect::Init()
{
    return LookUpTextures(textures, textureNames, pictures, TextureCount);
}
