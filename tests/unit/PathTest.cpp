// The file-name rule our tools share: a dot in a folder's name is no
// extension; and a path's folder and name, as the system writes paths.
#include "platform/PlatformPath.h"
#include "platform/PlatformPathSyntax.h"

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

// The folder part keeps a root whole, so that the folder of a file at the
// top of a drive is that drive, not a path relative to where one stands.
TEST(PathSyntax, TheFolderPartKeepsItsRoot)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        std::size_t root;
    };
    const Case cases[] = {
        {"night.mp4", "", "night.mp4", 0},
        {"out/night.mp4", "out", "night.mp4", 0},
        {"/night.mp4", "/", "night.mp4", 1},
        {"/", "/", "", 1},
        {"../x", "..", "x", 0},
#ifdef _WIN32
        {"out\\night.mp4", "out", "night.mp4", 0},
        {"C:\\work\\night.mp4", "C:\\work", "night.mp4", 3},
        {"C:\\night.mp4", "C:\\", "night.mp4", 3},
        {"C:/night.mp4", "C:/", "night.mp4", 3},
        {"C:night.mp4", "C:", "night.mp4", 2},
        {"\\night.mp4", "\\", "night.mp4", 1},
        {"\\\\server\\share\\night.mp4", "\\\\server\\share\\", "night.mp4", 15},
        {"\\\\?\\C:\\night.mp4", "\\\\?\\C:\\", "night.mp4", 7},
#else
        // A backslash or a colon is part of a name here.
        {"out\\night.mp4", "", "out\\night.mp4", 0},
        {"C:night.mp4", "", "C:night.mp4", 0},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathFolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(PathNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(PathRootLength(c.path), c.root) << c.path;
    }
}
