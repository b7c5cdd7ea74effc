// PNG by its signature, AVI by its RIFF header.
#include "platform/PlatformFileKind.h"

#include <cstdio>
#include <cstring>

// Tells a file's kind by comparing its first twelve bytes with known signatures, and supplies the
// noun and extension that go with it.
FileKind PlatformSniffFileKind(const char* path)
{
    unsigned char head[12] = {};
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return FileKindUnknown;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got >= sizeof png && std::memcmp(head, png, sizeof png) == 0)
        return FileKindPng;
    // The form name sits at bytes 8 to 11, after a four-byte size, so a shorter read cannot match.
    if (got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "AVI ", 4) == 0)
        return FileKindAvi;
    return FileKindUnknown;
}

const char* FileKindNoun(FileKind kind)
{
    return kind == FileKindPng ? "picture" : kind == FileKindAvi ? "clip" : "file";
}

std::string_view PictureExtension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    // The view points into path and lasts only as long as that string.
    return dot ? dot + 1 : path;
}
