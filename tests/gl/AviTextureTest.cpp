// Video textures on a generated clip: sizes, timing, and decoding only when
// the position reaches another frame.
#include "GLHelpers.h"

#include "textures/AviTexture.h"
#include "textures/TextureManager.h"
#include "unit/BoxRecorder.h"

namespace {

TEST(AviTexture, LoadsTheClipsSizeAndTiming)
{
    AviTexture clip(ShowError);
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
    AviTexture clip(ShowError);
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

TEST(AviTexture, MissingOrBrokenFileShowsTheMessageAndStaysRegistered)
{
    BoxRecorder boxes;
    TextureManager registry(MakeGLTextureFactory(ShowError));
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
    AviTexture broken(ShowError);
    EXPECT_FALSE(broken.Load(notVideo.c_str()));
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

} // namespace
