// The particle, road and eye-montage effects drawn into the 800 by 600
// window and read back: where their pictures land, at what size, in which
// order, and what draws nothing. One window pixel is 1.25 units of the
// 640 by 480 drawing space.
#include "GLHelpers.h"
#include "gltextures/GLTextureFactory.h"
#include "helpers/TestContext.h"

#include "effects/ParticleEffect.h"
#include "effects/PupilEffect.h"
#include "effects/RoadEffect.h"
#include "gl/GLWindow.h"
#include "script/SceneDescription.h"
#include "textures/TextureManager.h"

#include <cmath>
#include <memory>

namespace {

constexpr float PixelsPerUnit = 800.0f / 640.0f;

class EffectPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        glViewport(0, 0, TestContext().window.width, TestContext().window.height);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // A picture of one colour, width by height pixels.
    void Picture(const char* name, int width, int height, Rgb colour)
    {
        const std::string path =
            WriteTwoColourPng(std::string(name) + ".png", width, height, colour, colour);
        registry.LoadTexture(name, path.c_str());
    }

    template <class Layer> std::unique_ptr<Layer> Make()
    {
        auto layer = std::make_unique<Layer>();
        layer->textures = &registry;
        layer->gl.window = &TestContext().window;
        layer->random = &TestContext().random;
        EXPECT_EQ(layer->Init(), 0);
        layer->params.flag[0] = 1;
        return layer;
    }

    TextureManager registry{MakeGLTextureFactory(TestContext().ShowErrors())};
};

class PupilPixelTest : public EffectPixelTest {
protected:
    void SetUp() override
    {
        EffectPixelTest::SetUp();
        // A red eye, white captions, everything else black.
        const EntryList<const char*> handles = DescribeScene(SceneEyeMontage).handles;
        for (int i = 0; i < handles.count; ++i) {
            if (i == MontageEye)
                Picture(handles[i], 8, 8, {200, 0, 0});
            else if (i >= MontageCaption0)
                Picture(handles[i], 160, 80, {255, 255, 255});
            else
                Picture(handles[i], 4, 4, {0, 0, 0});
        }
        pupil = Make<PupilEffect>();
        pupil->params.dbl[0] = 1.0; // grey of the layers
        pupil->params.dbl[1] = 1.0; // caption brightness
    }
    std::unique_ptr<PupilEffect> pupil;
};

TEST_F(PupilPixelTest, CaptionAtItsOwnSizeInTheMiddleWithoutJitter)
{
    pupil->params.dbl[0] = 0.3; // the grey of the other layers is not the caption's
    pupil->params.lng[0] = 16;
    pupil->params.lng[1] = 3;
    pupil->Update(0);
    pupil->Render();
    // 160 by 80 units: 200 by 100 pixels around (400, 300).
    EXPECT_EQ(ReadPixel(400, 300), (Rgb{255, 255, 255}));
    EXPECT_EQ(ReadPixel(302, 252), (Rgb{255, 255, 255}));
    EXPECT_EQ(ReadPixel(497, 347), (Rgb{255, 255, 255}));
    EXPECT_EQ(ReadPixel(297, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(ReadPixel(503, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(ReadPixel(400, 247), (Rgb{0, 0, 0}));
    EXPECT_EQ(ReadPixel(400, 353), (Rgb{0, 0, 0}));
}

TEST_F(PupilPixelTest, CaptionIndexOutsideTheTenDrawsNothing)
{
    for (int index : {10, -1}) {
        glClearColor(0.0f, 0.0f, 64.0f / 255.0f, 1.0f); // any picture would cover it
        glClear(GL_COLOR_BUFFER_BIT);
        pupil->params.lng[0] = 16;
        pupil->params.lng[1] = index;
        pupil->Update(0);
        pupil->Render();
        EXPECT_EQ(ReadPixel(400, 300), (Rgb{0, 0, 64})) << index;
    }
}

TEST_F(PupilPixelTest, CaptionGrowsWithTheJitter)
{
    pupil->params.lng[0] = 16;
    pupil->params.lng[1] = 0;
    pupil->params.dbl[3] = 0.25; // scale 1.25: 200 by 100 units, 250 by 125 pixels
    pupil->Update(0);
    pupil->Render();
    EXPECT_EQ(ReadPixel(277, 300), (Rgb{255, 255, 255}));
    EXPECT_EQ(ReadPixel(400, 240), (Rgb{255, 255, 255}));
    EXPECT_EQ(ReadPixel(272, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(ReadPixel(400, 235), (Rgb{0, 0, 0}));
}

// Each clip bit draws its own clip: each clip gets a colour of its own.
TEST_F(PupilPixelTest, EachClipBitDrawsItsClip)
{
    const struct {
        int bit;
        const char* clip;
        Rgb colour;
    } layers[] = {{2, "avi_hand", {10, 0, 0}},   {32, "avi_hand2", {20, 0, 0}},
                  {8, "avi_lungs", {30, 0, 0}},  {64, "avi_eyes", {40, 0, 0}},
                  {128, "avi_face", {50, 0, 0}}, {256, "avi_face2", {60, 0, 0}}};
    for (const auto& layer : layers)
        Picture(layer.clip, 4, 4, layer.colour);
    pupil = Make<PupilEffect>();
    pupil->params.dbl[0] = 1.0;
    for (const auto& layer : layers) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pupil->params.lng[0] = layer.bit;
        pupil->Update(0);
        pupil->Render();
        EXPECT_EQ(ReadPixel(400, 300), layer.colour) << layer.clip;
    }
}

TEST_F(PupilPixelTest, EyeCoversTheWholeScreen)
{
    pupil->params.lng[0] = 1; // the black pupil covers x 260 to 312, y 224 to 280 only
    pupil->Update(0);
    pupil->Render();
    EXPECT_EQ(ReadPixel(357, 315), (Rgb{0, 0, 0})); // the pupil, over the eye
    for (const auto& at : {std::pair<int, int>{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}})
        EXPECT_EQ(ReadPixel(at.first, at.second), (Rgb{200, 0, 0})) << at.first << "," << at.second;
}

TEST_F(PupilPixelTest, PupilOpensByDblTwoOnEverySide)
{
    pupil->params.lng[0] = 1;
    pupil->params.dbl[2] = 8.0; // x 252 to 320, y 216 to 288
    pupil->Update(0);
    pupil->Render();
    EXPECT_EQ(ReadPixel(318, 300), (Rgb{0, 0, 0}));   // x 254.4: inside only when grown
    EXPECT_EQ(ReadPixel(357, 356), (Rgb{0, 0, 0}));   // y 284.8
    EXPECT_EQ(ReadPixel(310, 300), (Rgb{200, 0, 0})); // x 248: outside
}

TEST_F(PupilPixelTest, AllNineLayersEndWithTheTvFrameOnTop)
{
    Picture("tv", 4, 4, {0, 90, 0}); // opaque: whatever was below is covered
    pupil = Make<PupilEffect>();
    pupil->params.dbl[0] = 1.0;
    pupil->params.dbl[1] = 1.0;
    pupil->params.lng[0] = 511;
    pupil->Update(16);
    pupil->Render();
    EXPECT_EQ(ReadPixel(400, 300), (Rgb{0, 90, 0}));
    EXPECT_EQ(ReadPixel(10, 590), (Rgb{0, 90, 0}));
}

TEST_F(PupilPixelTest, NoLayerBitsDrawNothing)
{
    for (int mask : {0, 512, 1024}) {
        pupil->params.lng[0] = mask;
        pupil->Update(16);
        pupil->Render();
        EXPECT_EQ(ReadPixel(400, 300), (Rgb{0, 0, 0})) << mask;
        EXPECT_EQ(ReadPixel(5, 5), (Rgb{0, 0, 0})) << mask;
    }
}

class ParticlePixelTest : public EffectPixelTest {
protected:
    void SetUp() override
    {
        EffectPixelTest::SetUp();
        Picture("particle", 16, 16, {255, 255, 255});
        Picture("particle2", 16, 16, {255, 255, 255});
        particles = Make<ParticleEffect>();
    }
    std::unique_ptr<ParticleEffect> particles;
};

// At clock 0 no sprite is turned: sprite i is the square of half side
// |200 cos i| around (320 sin i + 320, 320 cos 1.2i + 320); sprite 0 sits at
// (320, 640) with side 400, so only its bottom band shows. Each sprite lays
// white at half opacity over what is there: under k sprites a point shows
// 1 - 0.5^k. Points within two units of an edge are not judged.
int SpritesCovering(float x, float y, bool& nearEdge)
{
    int count = 0;
    nearEdge = false;
    for (int i = 0; i < 30; ++i) {
        const double cx = 320.0 * std::sin(i) + 320.0;
        const double cy = 320.0 * std::cos(1.2 * i) + 320.0;
        const double h = std::fabs(200.0 * std::cos(i));
        const double dx = std::fabs(x - cx) - h;
        const double dy = std::fabs(y - cy) - h;
        if (std::fabs(dx) < 2.0 || std::fabs(dy) < 2.0)
            nearEdge = nearEdge || (dx < 2.0 && dy < 2.0);
        if (dx < 0.0 && dy < 0.0)
            ++count;
    }
    return count;
}

TEST_F(ParticlePixelTest, SpritesSitWhereTheClockPutsThem)
{
    particles->params.lng[0] = 1;
    particles->Update(0);
    particles->Render();
    int judged = 0;
    for (float x = 5.0f; x < 640.0f; x += 10.0f) {
        for (float y = 5.0f; y < 480.0f; y += 10.0f) {
            bool nearEdge = false;
            const int count = SpritesCovering(x, y, nearEdge);
            if (nearEdge)
                continue;
            const Rgb pixel =
                ReadPixel(static_cast<int>(x * PixelsPerUnit), static_cast<int>(y * PixelsPerUnit));
            EXPECT_NEAR(pixel[0], 255.0 * (1.0 - std::pow(0.5, count)), 3) << x << "," << y;
            ++judged;
        }
    }
    EXPECT_GT(judged, 2000);
}

TEST_F(ParticlePixelTest, OtherFiguresDrawNothingAndLeaveTheStateAlone)
{
    for (int figure : {2, -1}) {
        particles->params.lng[0] = figure;
        glDisable(GL_BLEND);
        particles->Update(16);
        particles->Render();
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << figure;
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1) << figure;
        EXPECT_EQ(ReadPixel(400, 300), (Rgb{0, 0, 0})) << figure;
    }
}

TEST_F(ParticlePixelTest, SwarmsCentredSpriteTakesFourRandomValuesAFrame)
{
    particles->params.lng[0] = 0;
    particles->params.dbl[1] = 100.0; // the swarm behind the camera, out of the way
    ResetRand();
    for (int i = 0; i < 8; ++i) // on to 26962, 24464, 5705, 28145
        Rand();
    particles->Update(16);
    particles->Render();
    // Drawn as alpha 0.962, blue 0.464, green 0.705, red 0.145; over black
    // with BlendAlpha the centre shows each colour times alpha.
    const Rgb centre = ReadPixel(400, 300);
    EXPECT_NEAR(centre[0], 255 * 0.145 * 0.962, 1.5);
    EXPECT_NEAR(centre[1], 255 * 0.705 * 0.962, 1.5);
    EXPECT_NEAR(centre[2], 255 * 0.464 * 0.962, 1.5);
    EXPECT_EQ(Rand(), 23281);
}

TEST_F(EffectPixelTest, RoadAtZeroBrightnessIsInvisibleButTheLightsFlicker)
{
    Picture("road", 8, 8, {255, 255, 255});
    Picture("clouds", 8, 8, {255, 255, 255});
    Picture("carlights", 8, 8, {255, 0, 0});
    auto road = Make<RoadEffect>();
    road->params.dbl[0] = 0.0;
    road->params.flag[1] = 1;
    ResetRand();
    int lit = 0;
    for (int frame = 0; frame < 20; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        road->Update(16);
        road->Render();
        const Rgb pixel = ReadPixel(400, 200);
        EXPECT_EQ(pixel[1], 0) << frame; // no road, no clouds
        EXPECT_EQ(pixel[2], 0) << frame;
        lit += pixel[0] > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 20);
}

TEST_F(EffectPixelTest, RoadStripFadesFromTheNearEdge)
{
    Picture("road", 8, 8, {255, 255, 255});
    Picture("clouds", 8, 8, {0, 0, 0});
    Picture("carlights", 8, 8, {0, 0, 0});
    auto road = Make<RoadEffect>();
    road->params.dbl[0] = 1.0;
    ResetRand();
    road->Update(0);
    road->Render();
    // The strip runs away from the camera up the screen: bright at the bottom,
    // dimmer towards the horizon, nothing at the sides.
    const int near = ReadPixel(400, 40)[1];
    const int far = ReadPixel(400, 270)[1];
    EXPECT_GT(near, 100);
    EXPECT_LT(far, near);
    EXPECT_EQ(ReadPixel(5, 280)[1], 0); // beside the strip near the horizon
    EXPECT_EQ(Rand(), 6334);            // Update and Render drew one number each
}

TEST_F(EffectPixelTest, CloudCeilingOnlyWithBoolOne)
{
    Picture("road", 8, 8, {0, 0, 0});
    Picture("clouds", 8, 8, {255, 255, 255});
    Picture("carlights", 8, 8, {0, 0, 0});
    auto road = Make<RoadEffect>();
    road->params.dbl[0] = 1.0;
    for (int ceiling : {1, 0}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        road->params.flag[1] = static_cast<std::uint8_t>(ceiling);
        road->Update(0);
        road->Render();
        const int sky = ReadPixel(400, 560)[1];
        if (ceiling)
            EXPECT_GT(sky, 20);
        else
            EXPECT_EQ(sky, 0);
    }
}

} // namespace
