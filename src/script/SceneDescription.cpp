// The scenes' table.
#include "script/SceneDescription.h"

namespace {

// Builds the table of scenes at compile time and hands out its rows by scene number. Each scene's
// handles, files and slots are static arrays; All wraps one as a pointer and a count taken from
// the array's type, copying nothing, so the arrays must outlive the lists. The rows gather these
// lists, static assertions check them during the build, and DescribeScene is the way in from
// outside.
template <class Entry, int Count> constexpr EntryList<Entry> All(const Entry (&entries)[Count])
{
    return {entries, Count};
}

// A row that stops after the name keeps the default SlotEveryValue, so its zero low and high bound
// nothing.
constexpr SceneSlot background[] = {{ValueLng, 0, "viewport square (px)"}};

constexpr const char* roadHandles[RoadHandleCount] = {"road", "carlights", "clouds"};
constexpr SceneSlot road[] = {{ValueDbl, 0, "brightness", SlotSpan, 0.0, 1.0},
                              {ValueBool, 1, "clouds"}};

constexpr const char* moleculeHandles[MoleculeHandleCount] = {"metal"};
constexpr const char* moleculeFiles[] = {"data/3ds/molecyle.3ds"};
constexpr SceneSlot molecule[] = {
    {ValueBool, 10, "sync: new pose"}, {ValueBool, 2, "flicker"}, {ValueBool, 1, "normals"}};

// clang-format off
constexpr const char* montageHandles[MontageHandleCount] = {
    "eye", "pupil", "tv", "noise",
    "avi_lungs", "avi_hand", "avi_hand2", "avi_eyes", "avi_face", "avi_face2",
    "text_0", "text_1", "text_2", "text_greets", "text_3",
    "doll1", "doll2", "doll3", "doll4", "text_orlan"};
// clang-format on
// In the order the layers are drawn.
constexpr SlotChoice montageLayers[] = {
    {MontageLayerEye, "eye and pupil"},       {MontageLayerHand, "hand clip"},
    {MontageLayerHand2, "second hand clip"},  {MontageLayerLungs, "lungs clip"},
    {MontageLayerEyes, "eyes clip"},          {MontageLayerFace, "face clip"},
    {MontageLayerFace2, "second face clip"},  {MontageLayerCaption, "caption"},
    {MontageLayerNoise, "TV noise and frame"}};
// Layers add up: 17 is 1 + 16, the eye and the caption. The two zeros only hold the places of low
// and high, which SlotBits does not use. Caption n is handle MontageCaption0 + n, so caption 3 is
// handle 13, "text_greets", not "text_3".
constexpr SceneSlot montage[] = {{ValueLng, 0, "layers", SlotBits, 0.0, 0.0, All(montageLayers)},
                                 {ValueLng, 1, "caption", SlotSpan, 0.0, MontageCaptionCount - 1},
                                 {ValueDbl, 0, "grey", SlotSpan, 0.0, 1.0},
                                 {ValueDbl, 1, "caption brightness", SlotSpan, 0.0, 1.0},
                                 {ValueDbl, 2, "pupil"},
                                 {ValueDbl, 3, "zoom"},
                                 {ValueDbl, 4, "zoom tremble"}};

constexpr const char* particleHandles[ParticleHandleCount] = {"particle", "particle2"};
constexpr SlotChoice particleFigures[] = {{ParticleFigureSwarm, "swarm"},
                                          {ParticleFigureSprites, "sprites"}};
constexpr SceneSlot particles[] = {
    {ValueLng, 0, "figure", SlotChoices, 0.0, 0.0, All(particleFigures)},
    {ValueDbl, 1, "swarm depth"},
    {ValueDbl, 2, "clock speed"}};

// The grain is the montage's TV noise picture.
constexpr const char* postHandles[PostProcessHandleCount] = {montageHandles[MontageNoise]};
constexpr const char* programFiles[ProgramFileCount] = {
    "data/cg/frag_test.cg",   "data/cg/frag_zoom.cg",        "data/cg/frag_wave.cg",
    "data/cg/frag_invert.cg", "data/cg/frag_wave_invert.cg", "data/cg/frag_contrast.cg"};
// Each value must equal the file's place in programFiles: 4 is frag_wave_invert.cg. An entry left
// out would compile as a second 0 with an empty meaning.
constexpr SlotChoice programs[ProgramFileCount] = {
    {0, "test"}, {1, "zoom"}, {2, "wave"}, {3, "invert"}, {4, "wave and invert"}, {5, "contrast"}};
constexpr SceneSlot post[] = {{ValueLng, 0, "program", SlotChoices, 0.0, 0.0, All(programs)},
                              {ValueDbl, 0, "trail", SlotSpan, 0.0, 1.0},
                              {ValueBool, 10, "sync: flip invert"},
                              {ValueBool, 1, "invert on sync"}};

// A row's place is its scene number, so the order must follow SceneNumber. Swapping road and
// particles would still compile, and each would get the other's handles and slots.
constexpr SceneDescription scenes[SceneCount] = {
    {"background", {}, {}, "", All(background)},
    {"road", All(roadHandles), {}, "", All(road)},
    {"molecule", All(moleculeHandles), All(moleculeFiles), "draws", All(molecule)},
    {"eye montage", All(montageHandles), {}, "", All(montage)},
    {"particles", All(particleHandles), {}, "", All(particles)},
    {"post-processing", All(postHandles), All(programFiles), "runs", All(post)}};

// The montage already lists seven slots, the limit, so an eighth there stops the build until
// SceneSlotsMax is raised.
constexpr bool FitsThePanel()
{
    for (const SceneDescription& scene : scenes)
        if (scene.slots.count > SceneSlotsMax)
            return false;
    return true;
}
static_assert(FitsThePanel(), "the slot panel keeps SceneSlotsMax slots a scene");

// A handle table shorter than its enumeration would leave names null.
constexpr bool EveryHandleNamed()
{
    for (const SceneDescription& scene : scenes)
        for (const char* handle : scene.handles)
            if (handle == nullptr)
                return false;
    return true;
}
static_assert(EveryHandleNamed(), "a handle enumeration has more places than its table names");
static_assert(scenes[SceneMolecule].files.count == ModelFile + 1);

} // namespace

// A number outside 0 to 5, negative ones included, gets the empty description: its name is null,
// which SceneName passes on, and loops over its lists do nothing. Both results are static, so the
// reference stays valid.
const SceneDescription& DescribeScene(int scene)
{
    static const SceneDescription none;
    return scene >= 0 && scene < SceneCount ? scenes[scene] : none;
}
