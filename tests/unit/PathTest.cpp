// The file-name rule our tools share: a dot in a folder's name is no
// extension.
#include "platform/PlatformPath.h"

#include <gtest/gtest.h>

TEST(PathExtension, IsAfterTheLastDotOfTheFileNameOnly)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* asText; // with ".txt" in its place
    };
    const Case cases[] = {
        {"night.mp4", "mp4", "night.txt"},
        {"out/night.MKV", "MKV", "out/night.txt"},
        {"data/music/track.v2.ogg", "ogg", "data/music/track.v2.txt"},
        {"renders.d/night", "", "renders.d/night.txt"},
        {"night", "", "night.txt"},
        {"night.", "", "night.txt"},
        {".hidden", "hidden", ".txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(PathWithExtension(c.path, ".txt"), c.asText) << c.path;
    }
}
