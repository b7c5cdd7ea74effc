// MoleculeEffect: the texture it draws with.
#include "effects/MoleculeEffect.h"

#include "effects/TextureLookup.h"

int MoleculeEffect::Init() { return LookUpTextures(textures, {{"metal", &metal}}); }
