// PostProcessEffect: the texture it draws with.
#include "effects/PostProcessEffect.h"

#include "effects/TextureLookup.h"

int PostProcessEffect::Init() { return LookUpTextures(textures, {{"noise", &noise}}); }
