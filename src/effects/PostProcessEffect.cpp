// PostProcessEffect: the textures it draws with.
#include "effects/PostProcessEffect.h"

int PostProcessEffect::Init()
{
    static const char* const names[] = {"noise"};
    return LookUp(names);
}
