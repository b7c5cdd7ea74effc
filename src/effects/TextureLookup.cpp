// Texture lookup by name.
#include "effects/TextureLookup.h"

#include "textures/TextureManager.h"

#include <cassert>

int LookUpTextures(const TextureManager* textures, const char* const* names, Texture** found,
                   int count)
{
    assert(textures && "the demo hands every effect the texture registry before Init");
    for (int i = 0; i < count; ++i) {
        found[i] = textures->Get(names[i]);
        if (!found[i])
            return 1;
    }
    return 0;
}
