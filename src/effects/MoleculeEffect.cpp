// MoleculeEffect: the textures it draws with.
#include "effects/MoleculeEffect.h"

int MoleculeEffect::Init()
{
    static const char* const names[] = {"metal"};
    return LookUp(names);
}
