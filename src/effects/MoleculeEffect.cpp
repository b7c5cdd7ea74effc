// MoleculeEffect: texture lookup.
#include "effects/MoleculeEffect.h"

#include "effects/TextureLookup.h"

namespace {

const char* const textureNames[] = {"metal"};

} // namespace

int MoleculeEffect::Init()
{
    return LookUpTextures(textures, textureNames, pictures, TextureCount);
}
