// Every effect looks up exactly its scene's described handles, in their
// order, each into its own place; the first one missing ends Init with the
// rest not looked up; and a lookup after the script is read again takes the
// picture a handle now names.
#include "FakeTextures.h"

#include "effects/BackgroundEffect.h"
#include "effects/MoleculeEffect.h"
#include "effects/ParticleEffect.h"
#include "effects/PostProcessEffect.h"
#include "effects/PupilEffect.h"
#include "effects/RoadEffect.h"
#include "script/SceneDescription.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A registry with every handle of scene but the one at missing (-1: none),
// each loaded from "HANDLE.png".
std::unique_ptr<TextureManager> RegistryFor(int scene, int missing)
{
    auto registry = MakeFakeRegistry();
    const EntryList<const char*> handles = DescribeScene(scene).handles;
    for (int i = 0; i < handles.count; ++i)
        if (i != missing)
            registry->LoadTexture(handles[i], (std::string(handles[i]) + ".png").c_str());
    return registry;
}

// completes: whether Init gets past the lookup without GL (the post pass
// then makes GL objects, which is a GL test's business).
template <class Layer> void ExpectLooksUpItsHandles(int scene, bool completes)
{
    const EntryList<const char*> handles = DescribeScene(scene).handles;
    ASSERT_GT(handles.count, 0) << SceneName(scene);
    if (completes) {
        auto registry = RegistryFor(scene, -1);
        auto layer = std::make_unique<Layer>();
        layer->textures = registry.get();
        ASSERT_EQ(layer->Init(), 0) << SceneName(scene);
        ASSERT_EQ(std::size(layer->pictures), static_cast<size_t>(handles.count));
        for (int i = 0; i < handles.count; ++i)
            EXPECT_EQ(AsFake(layer->pictures[i])->path, std::string(handles[i]) + ".png")
                << SceneName(scene) << " place " << i;
    }
    for (int missing = 0; missing < handles.count; ++missing) {
        auto registry = RegistryFor(scene, missing);
        auto layer = std::make_unique<Layer>();
        layer->textures = registry.get();
        EXPECT_EQ(layer->Init(), 1) << SceneName(scene) << " without " << handles[missing];
        for (int i = 0; i < handles.count; ++i)
            EXPECT_EQ(layer->pictures[i] != nullptr, i < missing)
                << SceneName(scene) << " without " << handles[missing] << ", place " << i;
    }
}

TEST(EffectInit, EachEffectLooksUpItsScenesHandlesInOrder)
{
    auto registry = MakeFakeRegistry();
    BackgroundEffect background;
    background.textures = registry.get();
    EXPECT_EQ(background.Init(), 0);
    EXPECT_EQ(DescribeScene(SceneBackground).handles.count, 0);

    ExpectLooksUpItsHandles<RoadEffect>(SceneRoad, true);
    ExpectLooksUpItsHandles<MoleculeEffect>(SceneMolecule, true);
    ExpectLooksUpItsHandles<PupilEffect>(SceneEyeMontage, true);
    ExpectLooksUpItsHandles<ParticleEffect>(SceneParticles, true);
    ExpectLooksUpItsHandles<PostProcessEffect>(ScenePostProcess, false);
}

// Names are compared byte by byte.
TEST(EffectInit, AHandleDiffersByCase)
{
    auto registry = MakeFakeRegistry();
    registry->LoadTexture("Metal", "metal.png");
    MoleculeEffect molecule;
    molecule.textures = registry.get();
    EXPECT_EQ(molecule.Init(), 1);
}

// A handle that a script read again gives a new file: the lookup after the
// reading takes the new picture in that place and leaves the others.
template <class Layer> void ExpectTakesRenamedPictures(int scene)
{
    const EntryList<const char*> handles = DescribeScene(scene).handles;
    for (int renamed = 0; renamed < handles.count; ++renamed) {
        auto registry = RegistryFor(scene, -1);
        auto layer = std::make_unique<Layer>();
        layer->textures = registry.get();
        ASSERT_EQ(layer->Init(), 0);
        Texture* const before = layer->pictures[renamed];
        ASSERT_TRUE(registry->LoadTexture(handles[renamed], "new.png"));
        EXPECT_EQ(layer->pictures[renamed], before) << "nothing is looked up unasked";
        EXPECT_EQ(layer->LookUpPictures(), 0);
        for (int i = 0; i < handles.count; ++i)
            EXPECT_EQ(AsFake(layer->pictures[i])->path,
                      i == renamed ? "new.png" : std::string(handles[i]) + ".png")
                << SceneName(scene) << " with " << handles[renamed] << " renamed, place " << i;
    }
}

TEST(EffectInit, ALookUpAfterAReadingTakesTheNewPicture)
{
    ExpectTakesRenamedPictures<RoadEffect>(SceneRoad);
    ExpectTakesRenamedPictures<MoleculeEffect>(SceneMolecule);
    ExpectTakesRenamedPictures<PupilEffect>(SceneEyeMontage);
    ExpectTakesRenamedPictures<ParticleEffect>(SceneParticles);
}

} // namespace
