// The slots each of the presentation's scenes reads, with a short name for
// tools (the slot panel of the authoring mode), in the order the scene
// tables of the documentation give them. bool.0 (run) is every scene's and
// is not listed.
// Does not: say how a scene uses a value (each effect's header does).
#pragma once

#include "script/Scenes.h"
#include "script/ScriptEvent.h"

struct SceneSlot {
    ValueType type = ValueDbl;
    int index = 0;
    const char* name = "";
};

struct SceneSlotList {
    const SceneSlot* slots = nullptr;
    int count = 0;
};

// The most slots a scene lists.
constexpr int SceneSlotsMax = 7;

// The slots scene reads; none past the presentation's scenes.
inline SceneSlotList SceneSlots(int scene)
{
    static const SceneSlot background[] = {{ValueLng, 0, "viewport square (px)"}};
    static const SceneSlot road[] = {{ValueDbl, 0, "brightness"}, {ValueBool, 1, "clouds"}};
    static const SceneSlot molecule[] = {
        {ValueBool, 10, "sync: new pose"}, {ValueBool, 2, "flicker"}, {ValueBool, 1, "normals"}};
    static const SceneSlot montage[] = {
        {ValueLng, 0, "layers"},      {ValueLng, 1, "caption"},
        {ValueDbl, 0, "grey"},        {ValueDbl, 1, "caption brightness"},
        {ValueDbl, 2, "pupil"},       {ValueDbl, 3, "zoom"},
        {ValueDbl, 4, "zoom tremble"}};
    static const SceneSlot particles[] = {
        {ValueLng, 0, "figure"}, {ValueDbl, 1, "swarm depth"}, {ValueDbl, 2, "clock speed"}};
    static const SceneSlot post[] = {{ValueLng, 0, "program"},
                                     {ValueDbl, 0, "trail"},
                                     {ValueBool, 10, "sync: flip invert"},
                                     {ValueBool, 1, "invert on sync"}};
    static const SceneSlotList lists[SceneCount] = {{background, 1}, {road, 2},      {molecule, 3},
                                                    {montage, 7},    {particles, 3}, {post, 4}};
    return scene >= 0 && scene < SceneCount ? lists[scene] : SceneSlotList{};
}
