// The picture lookup every effect makes, at Init and again after the script
// is read again: its scene's handles, in the description's order, each into
// its place in the effect's table. The first one that is not registered ends
// the lookup with 1 (the rest are not looked up, and their places keep what
// they held).
// Does not: load anything: a name not registered stays missing.
#pragma once

#include "script/SceneDescription.h"

#include <cstddef>

class Texture;
class TextureManager;

int LookUpSceneHandles(const TextureManager* textures, int scene, Texture** table, int size);

// The same, for a table that has one place per handle of scene.
template <std::size_t Size>
int LookUpSceneHandles(const TextureManager* textures, int scene, Texture* (&table)[Size])
{
    return LookUpSceneHandles(textures, scene, table, static_cast<int>(Size));
}
