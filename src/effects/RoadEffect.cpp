// RoadEffect: texture lookup.
#include "effects/RoadEffect.h"

#include "effects/TextureLookup.h"

namespace {

const char* const textureNames[] = {"road", "carlights", "clouds"};

} // namespace

int RoadEffect::Init() { return LookUpTextures(textures, textureNames, pictures, TextureCount); }
