// Texture lookup by name.
#include "effects/TextureLookup.h"

#include "textures/TextureManager.h"

#include <cassert>
#include <cstdio>

int LookUpTextures(const TextureManager* textures, std::initializer_list<TextureSlot> slots)
{
    assert(textures && "the demo hands every effect the texture registry before Init");
    for (const TextureSlot& slot : slots) {
        Texture* found = textures->Get(slot.name);
        if (!found) {
            // The run ends with "Initialization failed"; this says why.
            std::fprintf(stderr,
                         "demo: no picture is loaded as \"%s\" (a LoadImage line is missing)\n",
                         slot.name);
            return 1;
        }
        *slot.field = found;
    }
    return 0;
}
