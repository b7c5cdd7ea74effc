// Picture lookup by the scene's handles.
#include "effects/TextureLookup.h"

#include "script/ScriptCommands.h"
#include "textures/TextureManager.h"

#include <cassert>
#include <cstdio>

// Fills an effect's picture table by asking the registry for each handle of the scene in turn,
// stopping with 1 at the first that is missing.
int LookUpSceneHandles(const TextureManager* textures, int scene, Texture** table, int size)
{
    assert(textures && "the demo hands every effect the texture registry before Init");
    const EntryList<const char*> handles = DescribeScene(scene).handles;
    assert(size == handles.count &&
           "an effect's picture table has one place per handle of its scene's description");
    // Where asserts are compiled out a size mismatch gets this far, so the shorter of the two
    // counts ends the loop and nothing is written past the table.
    for (int i = 0; i < handles.count && i < size; ++i) {
        Texture* found = textures->Get(handles[i]);
        if (!found) {
            // The run ends with "Initialization failed"; this says why.
            std::fprintf(stderr, "demo: no picture is loaded as \"%s\" (a %s line is missing)\n",
                         handles[i], CommandName(CommandLoadImage));
            return 1;
        }
        table[i] = found;
    }
    return 0;
}
