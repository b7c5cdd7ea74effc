// Texture lookup by name.
#include "effects/TextureLookup.h"

#include "textures/TextureManager.h"

#include <cassert>

int LookUpTextures(const TextureManager* textures, std::initializer_list<TextureSlot> slots)
{
    assert(textures && "the demo hands every effect the texture registry before Init");
    for (const TextureSlot& slot : slots) {
        Texture* found = textures->Get(slot.name);
        if (!found)
            return 1;
        *slot.field = found;
    }
    return 0;
}
