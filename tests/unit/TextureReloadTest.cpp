// A file read again into the registry: registered only when it loaded, the
// texture it replaces kept until the owner frees the replaced ones.
// The GL kinds' own failures are in the GL tests (AviTextureTest, DemoTest).
#include "FakeTextures.h"
#include "textures/TextureManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct ReloadCase {
    const char* file;
    const char* why; // "" when it loads
};

TEST(TextureReload, ANewFileIsRegisteredOnlyWhenItLoadsAndTheOldGoesWhenFreed)
{
    const ReloadCase cases[] = {
        {"eye_unreadable.png", "proj/eye_unreadable.png: not a picture (fake)"},
        {"eye.txt", "proj/eye.txt: neither a picture nor a clip (.png or .avi)"},
        {"eye2.png", ""},
        {"eye_unreadable.avi", "proj/eye_unreadable.avi: not a picture (fake)"},
        {"eye.avi", ""},
    };
    TextureManager textures(std::make_unique<FakeTextureFactory>(), ProjectFolder("proj"));
    ASSERT_TRUE(textures.LoadTexture("eye", "eye.png"));
    for (const ReloadCase& c : cases) {
        Texture* const before = textures.Get("eye");
        const std::string beforePath = AsFake(before)->path;
        std::string why = "left over";
        const bool loads = *c.why == '\0';
        EXPECT_EQ(textures.ReloadTexture("eye", c.file, why), loads) << c.file;
        if (!loads) {
            EXPECT_EQ(why, c.why);
            EXPECT_EQ(textures.Get("eye"), before) << c.file;
            EXPECT_EQ(AsFake(before)->path, beforePath) << c.file;
            EXPECT_EQ(textures.ReplacedCount(), 0u) << c.file;
            continue;
        }
        FakeTexture* const after = AsFake(textures.Get("eye"));
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
        EXPECT_EQ(after->path, std::string("proj/") + c.file);
        // Whoever looked the old one up may still hold it: kept until freed.
        ASSERT_EQ(textures.ReplacedCount(), 1u);
        const int destroyed = FakeTexture::destroyed;
        textures.RewindClips();
        EXPECT_EQ(FakeTexture::destroyed, destroyed);
        textures.FreeReplaced();
        EXPECT_EQ(FakeTexture::destroyed, destroyed + 1) << c.file;
        EXPECT_EQ(textures.ReplacedCount(), 0u);
        EXPECT_EQ(textures.Get("eye"), after);
    }
}

TEST(TextureReload, AHandleNotYetRegisteredIsRegisteredOnlyWhenItLoads)
{
    TextureManager textures(std::make_unique<FakeTextureFactory>());
    std::string why;
    EXPECT_FALSE(textures.ReloadTexture("new", "new_unreadable.png", why));
    EXPECT_EQ(textures.Get("new"), nullptr);
    EXPECT_TRUE(textures.ReloadTexture("new", "new.png", why));
    ASSERT_NE(textures.Get("new"), nullptr);
    EXPECT_EQ(textures.ReplacedCount(), 0u);
}

} // namespace
