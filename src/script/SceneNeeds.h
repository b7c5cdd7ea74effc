// What each scene needs from a project before it can start: the pictures it
// looks up by handle (in the order it looks them up; one a script has not
// loaded stops the run with "Initialization failed"), and the files the
// effects read by fixed paths, relative to the project. One home for these
// lists: the effects look up and read exactly these, and the checker names
// what is missing from them.
// Does not: look anything up or read any file.
#pragma once

#include "script/Scenes.h"

#include <iterator>

// The loading picture the show draws while a project loads.
constexpr const char* LoadingPicturePath = "data/png/load.png";
// The model scene 2 draws.
constexpr const char* ModelFilePath = "data/3ds/molecyle.3ds";
// The post-processing pass's fragment programs, by program number.
constexpr int ProgramFileCount = 6;
constexpr const char* ProgramFilePaths[ProgramFileCount] = {
    "data/cg/frag_test.cg",   "data/cg/frag_zoom.cg",        "data/cg/frag_wave.cg",
    "data/cg/frag_invert.cg", "data/cg/frag_wave_invert.cg", "data/cg/frag_contrast.cg"};

// A scene's handles: begin() and end() for a range-for.
struct HandleList {
    const char* const* first;
    const char* const* last;
    const char* const* begin() const { return first; }
    const char* const* end() const { return last; }
};

// The handles scene looks up at start; empty past the six.
inline HandleList SceneHandles(int scene)
{
    static const char* const road[] = {"road", "carlights", "clouds"};
    static const char* const molecule[] = {"metal"};
    static const char* const montage[] = {
        "eye",      "pupil",    "tv",        "noise",  "avi_lungs", "avi_hand",  "avi_hand2",
        "avi_eyes", "avi_face", "avi_face2", "text_0", "text_1",    "text_2",    "text_greets",
        "text_3",   "doll1",    "doll2",     "doll3",  "doll4",     "text_orlan"};
    static const char* const particles[] = {"particle", "particle2"};
    static const char* const post[] = {"noise"};
    switch (scene) {
    case SceneRoad:
        return {std::begin(road), std::end(road)};
    case SceneMolecule:
        return {std::begin(molecule), std::end(molecule)};
    case SceneEyeMontage:
        return {std::begin(montage), std::end(montage)};
    case SceneParticles:
        return {std::begin(particles), std::end(particles)};
    case ScenePostProcess:
        return {std::begin(post), std::end(post)};
    default:
        return {nullptr, nullptr};
    }
}
