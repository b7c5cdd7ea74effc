// Video textures on a generated clip: sizes, timing, and decoding only when
// the position reaches another frame.
#include "GLHelpers.h"
#include "gltextures/GLTextureFactory.h"

#include "decoding/PlatformVideo.h"
#include "effects/PupilEffect.h"
#include "gltextures/AviTexture.h"
#include "textures/TextureManager.h"
#include "unit/BoxRecorder.h"

namespace {

TEST(AviTexture, LoadsTheClipsSizeAndTiming)
{
    AviTexture clip(TestContext().ShowErrors());
    ASSERT_TRUE(clip.Load("data/avi/avi_eyes.avi")) << "run tools/setup.sh";
    EXPECT_EQ(clip.width, 320);
    EXPECT_EQ(clip.height, 240);
    EXPECT_EQ(clip.frameCount, 60);
    EXPECT_FLOAT_EQ(clip.msPerFrame, 40.0f);
    EXPECT_EQ(clip.playMode, 2);
    EXPECT_EQ(clip.position, 0.0f);
    GLint side = 0;
    glBindTexture(GL_TEXTURE_2D, clip.id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
    EXPECT_EQ(side, 512);
}

TEST(AviTexture, DecodesOncePerFrameReached)
{
    AviTexture clip(TestContext().ShowErrors());
    ASSERT_TRUE(clip.Load("data/avi/avi_face.avi"));
    clip.Bind();
    clip.Bind();
    EXPECT_EQ(clip.FramesDecoded(), 1); // the first bind uploads frame 0, once
    clip.position = 3.2f;
    clip.Bind();
    EXPECT_EQ(clip.FramesDecoded(), 2);
    clip.position = 3.9f;
    clip.Bind();
    EXPECT_EQ(clip.FramesDecoded(), 2);
    clip.position = 4.0f;
    clip.Bind();
    EXPECT_EQ(clip.FramesDecoded(), 3);
    clip.position = 1.0f; // backwards
    clip.Bind();
    EXPECT_EQ(clip.FramesDecoded(), 4);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), clip.id);
}

// The texture's RGB after a Bind, against the clip's frame decoded on its own.
std::vector<std::uint8_t> TextureRgb(const AviTexture& clip)
{
    std::vector<std::uint8_t> rgb(static_cast<size_t>(AviTexture::Side) * AviTexture::Side * 3);
    glBindTexture(GL_TEXTURE_2D, clip.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return rgb;
}

TEST(AviTexture, ShowsTheFrameItsPositionNamesWhateverWasDecodedAhead)
{
    // Played by the montage's rule at steps that move one frame, none, or
    // several (a long frame), through both turns, then jumps the rule never
    // makes: every time the texture holds exactly the frame at the position.
    AviTexture clip(TestContext().ShowErrors());
    ASSERT_TRUE(clip.Load("data/avi/avi_eyes.avi"));
    PlatformVideoHandle reference;
    VideoInfo info;
    ASSERT_EQ(PlatformOpenVideo("data/avi/avi_eyes.avi", AviTexture::Side, reference, info),
              VideoOpened);
    std::vector<std::uint8_t> expected(static_cast<size_t>(AviTexture::Side) * AviTexture::Side *
                                       3);
    const auto check = [&](const char* what) {
        clip.Bind();
        const int frame = static_cast<int>(clip.position);
        ASSERT_TRUE(PlatformDecodeFrame(reference.get(), frame, expected.data()));
        ASSERT_TRUE(TextureRgb(clip) == expected) << what << ", frame " << frame;
    };
    const unsigned steps[] = {16, 16, 40, 40, 17, 200, 40, 16};
    for (int i = 0; clip.playMode == ClipPlayForwards || i < 70; ++i) {
        AdvanceClip(clip, steps[i % 8]);
        check(clip.playMode == ClipPlayForwards ? "forwards" : "backwards");
    }
    const float jumps[] = {0.0f, 59.0f, 30.5f, 31.0f, 12.0f};
    for (float position : jumps) {
        clip.position = position;
        check("after a jump");
    }
}

TEST(AviTexture, FrameAfterFollowsThePlayRuleOneFrameOn)
{
    // What AdvanceClip does over one frame's time, from each frame and
    // direction, turns included.
    AviTexture clip(TestContext().ShowErrors()); // not loaded: only the fields matter
    clip.frameCount = 5;
    clip.msPerFrame = 40.0f;
    for (int mode : {ClipPlayForwards, ClipPlayBackwards})
        for (int frame = 0; frame < clip.frameCount; ++frame) {
            clip.playMode = mode;
            clip.position = static_cast<float>(frame);
            const int predicted = clip.FrameAfter(frame);
            // At an end the rule first holds the frame while turning.
            do
                AdvanceClip(clip, 40);
            while (static_cast<int>(clip.position) == frame);
            EXPECT_EQ(predicted, static_cast<int>(clip.position)) << mode << " " << frame;
        }
    clip.frameCount = 1; // never stepped: nothing to decode ahead
    EXPECT_EQ(clip.FrameAfter(0), -1);
}

TEST(AviTexture, MissingOrBrokenFileShowsTheMessageAndStaysRegistered)
{
    BoxRecorder boxes;
    TextureManager registry(MakeGLTextureFactory(TestContext().ShowErrors()));
    EXPECT_TRUE(registry.LoadTexture("clip", "data/v1.2/missing.avi"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Failed to open an AVI stream");
    Texture* clip = registry.Get("clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(dynamic_cast<AviTexture*>(clip), nullptr);
    EXPECT_EQ(clip->id, 0u);
    clip->Bind(); // binds nothing, decodes nothing, does not crash

    const std::string notVideo = ::testing::TempDir() + "text.avi";
    std::FILE* file = std::fopen(notVideo.c_str(), "wb");
    std::fputs("RIFF....AVI LIST not really a video", file);
    std::fclose(file);
    AviTexture broken(TestContext().ShowErrors());
    EXPECT_FALSE(broken.Load(notVideo.c_str()));
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

} // namespace
