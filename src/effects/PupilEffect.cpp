// PupilEffect: texture lookup.
#include "effects/PupilEffect.h"

#include "effects/TextureLookup.h"

namespace {

const char* const textureNames[] = {
    "eye",      "pupil",    "tv",        "noise",  "avi_lungs", "avi_hand",  "avi_hand2",
    "avi_eyes", "avi_face", "avi_face2", "text_0", "text_1",    "text_2",    "text_greets",
    "text_3",   "doll1",    "doll2",     "doll3",  "doll4",     "text_orlan"};

} // namespace

int PupilEffect::Init() { return LookUpTextures(textures, textureNames, pictures, TextureCount); }
