// The texture lookup every effect's Init makes: each name in turn into its
// field; the first one that is not registered ends the lookup with 1 (the
// rest are not looked up, and their fields keep what they held).
// Does not: load anything: a name not registered stays missing.
#pragma once

#include <initializer_list>

class Texture;
class TextureManager;

struct TextureSlot {
    const char* name;
    Texture** field;
};

int LookUpTextures(const TextureManager* textures, std::initializer_list<TextureSlot> slots);
