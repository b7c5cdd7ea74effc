// ParticleEffect: the textures it draws with.
#include "effects/ParticleEffect.h"

int ParticleEffect::Init()
{
    static const char* const names[] = {"particle", "particle2"};
    return LookUp(names);
}
