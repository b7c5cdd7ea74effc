// RoadEffect: the textures it draws with.
#include "effects/RoadEffect.h"

int RoadEffect::Init()
{
    static const char* const names[] = {"road", "carlights", "clouds"};
    return LookUp(names);
}
