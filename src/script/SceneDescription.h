// What each scene of the presentation is and needs, in one table: its number
// and name, the pictures it looks up by handle (in the order it looks them
// up), the files it reads by fixed paths, and the slots it reads with the
// values that mean something in each. The effects look their pictures up
// from it, the checker names what a project lacks by it, the slot panel
// lists its slots, a new project copies its files, and a unit test holds
// docs/SCENES.md to it.
// Does not: look anything up, read any file, or say how a scene draws (each
// effect's header does).
#pragma once

#include "script/ScriptEvent.h"

// The scenes by the numbers scripts address them with ("scene.N"): the
// effects' places in the demo's list. A script may address any of its
// MaxScenes blocks; only these six are drawn.
enum SceneNumber {
    SceneBackground = 0,
    SceneRoad = 1,
    SceneMolecule = 2,
    SceneEyeMontage = 3,
    SceneParticles = 4,
    ScenePostProcess = 5,
    SceneCount = 6,
};

// Each scene's handles, as places in its handle list (the lookup order).
enum RoadHandle { RoadStrip, RoadCarLights, RoadClouds, RoadHandleCount };
enum MoleculeHandle { MoleculeMetal, MoleculeHandleCount };
constexpr int MontageCaptionCount = 10;
enum MontageHandle {
    MontageEye,
    MontagePupil,
    MontageTv,
    MontageNoise,
    MontageLungsClip,
    MontageHandClip,
    MontageHandClip2,
    MontageEyesClip,
    MontageFaceClip,
    MontageFaceClip2,
    MontageCaption0, // caption n (lng.1) is MontageCaption0 + n
    MontageHandleCount = MontageCaption0 + MontageCaptionCount,
};
enum ParticleHandle { ParticleSwarmSprite, ParticleFlatSprite, ParticleHandleCount };
enum PostProcessHandle { PostProcessGrain, PostProcessHandleCount };

// The bits of scene 3's lng.0, one a layer.
enum MontageLayer {
    MontageLayerEye = 1 << 0,
    MontageLayerHand = 1 << 1,
    MontageLayerNoise = 1 << 2,
    MontageLayerLungs = 1 << 3,
    MontageLayerCaption = 1 << 4,
    MontageLayerHand2 = 1 << 5,
    MontageLayerEyes = 1 << 6,
    MontageLayerFace = 1 << 7,
    MontageLayerFace2 = 1 << 8,
};

// Scene 4's figures (lng.0).
enum ParticleFigure { ParticleFigureSwarm = 0, ParticleFigureSprites = 1 };

// Scene 5's programs: program n (lng.0) is the scene's fixed file n.
constexpr int ProgramFileCount = 6;
// Scene 2's model: its only fixed file.
constexpr int ModelFile = 0;

// The picture the show draws while a project loads, before any scene starts.
constexpr const char* LoadingPicturePath = "data/png/load.png";

// Which values of a slot mean something.
enum SlotRange {
    SlotEveryValue, // each value means its own amount (or, for a bool, on and off)
    SlotSpan,       // low to high; values outside act as the nearer end or not at all
    SlotChoices,    // each choice's value; the scene's header says what others do
    SlotBits,       // a sum of the choices' values, each a bit
};

// A table's entries, for a range-for.
template <class Entry> struct EntryList {
    const Entry* first = nullptr;
    int count = 0;
    constexpr const Entry* begin() const { return first; }
    constexpr const Entry* end() const { return first + count; }
    constexpr const Entry& operator[](int i) const { return first[i]; }
};

struct SlotChoice {
    int value = 0;
    const char* meaning = "";
};

struct SceneSlot {
    ValueType type = ValueDbl;
    int index = 0;
    const char* name = ""; // short, for tools
    SlotRange range = SlotEveryValue;
    double low = 0.0; // SlotSpan
    double high = 0.0;
    EntryList<SlotChoice> choices = {}; // SlotChoices, SlotBits
};

struct SceneDescription {
    const char* name = nullptr;
    EntryList<const char*> handles = {};
    // Relative to the project; one that is missing stops nothing.
    EntryList<const char*> files = {};
    // What the checker says a missing file is for ("draws" for the model).
    const char* fileUse = "";
    // In the order of the scene tables of the documentation. bool.0 (run) is
    // every scene's and is not listed.
    EntryList<SceneSlot> slots = {};
};

// The most slots a scene lists.
constexpr int SceneSlotsMax = 7;

// The scene numbered scene; an empty description (null name) past the six.
const SceneDescription& DescribeScene(int scene);

// The short name of a scene for tools ("road"), or null past the six.
inline const char* SceneName(int scene) { return DescribeScene(scene).name; }
