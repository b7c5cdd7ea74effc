// The texture lookup every effect's Init makes: each name in turn; the first
// one that is not registered ends the lookup with 1 (the rest are not looked up).
#pragma once

class Texture;
class TextureManager;

int LookUpTextures(const TextureManager* textures, const char* const* names, Texture** found,
                   int count);
