// PupilEffect: the textures it draws with.
#include "effects/PupilEffect.h"

int PupilEffect::Init()
{
    static const char* const names[] = {
        "eye",      "pupil",    "tv",        "noise",  "avi_lungs", "avi_hand",  "avi_hand2",
        "avi_eyes", "avi_face", "avi_face2", "text_0", "text_1",    "text_2",    "text_greets",
        "text_3",   "doll1",    "doll2",     "doll3",  "doll4",     "text_orlan"};
    return LookUp(names);
}
