// Every effect's Init needs exactly the textures its layer draws with.
#include "effects/BackgroundEffect.h"
#include "effects/MoleculeEffect.h"
#include "effects/ParticleEffect.h"
#include "effects/PostProcessEffect.h"
#include "effects/PupilEffect.h"
#include "effects/RoadEffect.h"
#include "textures/TextureManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns Init's own result code. Registry and layer are built anew on each call, so a texture
// created for one trial cannot satisfy the next.
template <class Layer> int InitWith(const std::vector<std::string>& names)
{
    TextureManager registry;
    for (const std::string& name : names)
        registry.CreateColorTexture(name.c_str(), 10, 20, 30);
    auto layer = std::make_unique<Layer>();
    // Must be set before Init, which looks the names up here. The registry is declared before the
    // layer, so it is destroyed after it and the pointer stays valid for the layer's whole life.
    layer->textures = &registry;
    return layer->Init();
}

// Init succeeds with all the names and fails with any one of them missing.
template <class Layer> void ExpectNeeds(const std::vector<std::string>& names)
{
    EXPECT_EQ(InitWith<Layer>(names), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string> fewer = names;
        // Erases from a copy, so each round lacks exactly one name: for the road layer, i = 1
        // leaves "road" and "clouds".
        fewer.erase(fewer.begin() + static_cast<long>(i));
        // The failure code is pinned to exactly 1, not just to something other than 0.
        EXPECT_EQ(InitWith<Layer>(fewer), 1) << "without " << names[i];
    }
}

TEST(EffectInit, EachLayerNeedsItsTextures)
{
    EXPECT_EQ(InitWith<BackgroundEffect>({}), 0);
    ExpectNeeds<RoadEffect>({"road", "carlights", "clouds"});
    ExpectNeeds<MoleculeEffect>({"metal"});
    ExpectNeeds<PupilEffect>({"eye", "pupil", "tv", "noise", "avi_lungs", "avi_hand",
                              "avi_hand2", "avi_eyes", "avi_face", "avi_face2", "text_0",
                              "text_1", "text_2", "text_greets", "text_3", "doll1", "doll2",
                              "doll3", "doll4", "text_orlan"});
    ExpectNeeds<ParticleEffect>({"particle", "particle2"});
    ExpectNeeds<PostProcessEffect>({"noise"});
    // Names are compared byte by byte.
    EXPECT_EQ(InitWith<MoleculeEffect>({"Metal"}), 1);
}

} // namespace
