// Every effect's Init needs exactly the textures its layer draws with, and
// keeps each one in its own named field.
#include "FakeTextures.h"

#include "effects/BackgroundEffect.h"
#include "effects/MoleculeEffect.h"
#include "effects/ParticleEffect.h"
#include "effects/PostProcessEffect.h"
#include "effects/PupilEffect.h"
#include "effects/RoadEffect.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class Layer> int InitWith(const std::vector<std::string>& names)
{
    auto registry = MakeFakeRegistry();
    for (const std::string& name : names)
        registry->CreateColorTexture(name.c_str(), 10, 20, 30);
    auto layer = std::make_unique<Layer>();
    layer->textures = registry.get();
    return layer->Init();
}

// Init succeeds with all the names and fails with any one of them missing.
template <class Layer> void ExpectNeeds(const std::vector<std::string>& names)
{
    EXPECT_EQ(InitWith<Layer>(names), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string> fewer = names;
        fewer.erase(fewer.begin() + static_cast<long>(i));
        EXPECT_EQ(InitWith<Layer>(fewer), 1) << "without " << names[i];
    }
}

TEST(EffectInit, EachLayerNeedsItsTextures)
{
    EXPECT_EQ(InitWith<BackgroundEffect>({}), 0);
    ExpectNeeds<RoadEffect>({"road", "carlights", "clouds"});
    ExpectNeeds<MoleculeEffect>({"metal"});
    ExpectNeeds<PupilEffect>({"eye",      "pupil",     "tv",       "noise",       "avi_lungs",
                              "avi_hand", "avi_hand2", "avi_eyes", "avi_face",    "avi_face2",
                              "text_0",   "text_1",    "text_2",   "text_greets", "text_3",
                              "doll1",    "doll2",     "doll3",    "doll4",       "text_orlan"});
    ExpectNeeds<ParticleEffect>({"particle", "particle2"});
    // With "noise" found, the pass goes on to make GL objects: that half is a GL test.
    EXPECT_EQ(InitWith<PostProcessEffect>({"metal"}), 1);
    // Names are compared byte by byte.
    EXPECT_EQ(InitWith<MoleculeEffect>({"Metal"}), 1);
}

// Each name lands in the field that draws it; a mix-up of two would swap layers.
TEST(EffectInit, NamesLandInTheirFields)
{
    auto registry = MakeFakeRegistry();
    const char* const names[] = {"eye",      "pupil",     "tv",       "noise",       "avi_lungs",
                                 "avi_hand", "avi_hand2", "avi_eyes", "avi_face",    "avi_face2",
                                 "text_0",   "text_1",    "text_2",   "text_greets", "text_3",
                                 "doll1",    "doll2",     "doll3",    "doll4",       "text_orlan",
                                 "road",     "carlights", "clouds",   "particle",    "particle2"};
    for (const char* name : names)
        registry->LoadTexture(name, (std::string(name) + ".png").c_str());
    const auto pathOf = [](Texture* texture) { return AsFake(texture)->path; };

    auto pupil = std::make_unique<PupilEffect>();
    pupil->textures = registry.get();
    ASSERT_EQ(pupil->Init(), 0);
    EXPECT_EQ(pathOf(pupil->eye), "eye.png");
    EXPECT_EQ(pathOf(pupil->pupil), "pupil.png");
    EXPECT_EQ(pathOf(pupil->tv), "tv.png");
    EXPECT_EQ(pathOf(pupil->noise), "noise.png");
    EXPECT_EQ(pathOf(pupil->lungsClip), "avi_lungs.png");
    EXPECT_EQ(pathOf(pupil->handClip), "avi_hand.png");
    EXPECT_EQ(pathOf(pupil->handClip2), "avi_hand2.png");
    EXPECT_EQ(pathOf(pupil->eyesClip), "avi_eyes.png");
    EXPECT_EQ(pathOf(pupil->faceClip), "avi_face.png");
    EXPECT_EQ(pathOf(pupil->faceClip2), "avi_face2.png");
    const char* const captions[] = {"text_0", "text_1", "text_2", "text_greets", "text_3",
                                    "doll1",  "doll2",  "doll3",  "doll4",       "text_orlan"};
    for (int i = 0; i < PupilEffect::CaptionCount; ++i)
        EXPECT_EQ(pathOf(pupil->captions[i]), std::string(captions[i]) + ".png") << i;

    auto road = std::make_unique<RoadEffect>();
    road->textures = registry.get();
    ASSERT_EQ(road->Init(), 0);
    EXPECT_EQ(pathOf(road->road), "road.png");
    EXPECT_EQ(pathOf(road->carlights), "carlights.png");
    EXPECT_EQ(pathOf(road->clouds), "clouds.png");

    auto particles = std::make_unique<ParticleEffect>();
    particles->textures = registry.get();
    ASSERT_EQ(particles->Init(), 0);
    EXPECT_EQ(pathOf(particles->particle), "particle.png");
    EXPECT_EQ(pathOf(particles->particle2), "particle2.png");
}

} // namespace
