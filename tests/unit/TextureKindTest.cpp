// The registry makes the kind a file's name says, unless the file's first
// bytes say it is the other kind: then it plays as what it is.
#include "FakeTextures.h"
#include "TestFile.h"
#include "textures/TextureManager.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

const std::string PngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
const std::string AviStart("RIFF\x10\0\0\0AVI LIST", 16);

struct KindCase {
    const char* name;
    std::string bytes; // "-" for no file at all
    const char* kind;  // what is made; "" for nothing
};

TEST(TextureKind, TheFirstBytesWinOverTheNameOnlyBetweenPictureAndClip)
{
    const KindCase cases[] = {
        {"a.png", PngStart, "png"}, {"b.avi", AviStart, "avi"},
        {"c.png", AviStart, "avi"}, // a clip named as a picture
        {"d.avi", PngStart, "png"}, // a picture named as a clip
        {"e.png", "GIF89a", "png"}, // neither: the name decides, the reader complains
        {"f.avi", "-", "avi"},      // missing: the name decides
        {"g.txt", PngStart, ""},    // not a picture's or a clip's name: nothing
        {"h.PNG", AviStart, ""},
    };
    for (const KindCase& c : cases) {
        const std::string path = c.bytes == "-" ? ::testing::TempDir() + "missing-" + c.name
                                                : WriteTestFile(c.name, c.bytes);
        TextureManager textures(std::make_unique<FakeTextureFactory>());
        const bool made = textures.LoadTexture("t", path.c_str());
        EXPECT_EQ(made, *c.kind != '\0') << c.name;
        if (made) {
            EXPECT_EQ(static_cast<FakeTexture*>(textures.Get("t"))->kind, c.kind) << c.name;
        }
    }
}

} // namespace
