// What a picture or clip file is, by its first bytes rather than its name:
// a PNG picture, an AVI clip, or neither.
// Does not: read past the first bytes, or say whether the rest is whole.
#pragma once

#include <string_view>

enum FileKind { FileKindUnknown, FileKindPng, FileKindAvi };

// FileKindUnknown too for a file that cannot be opened.
FileKind PlatformSniffFileKind(const char* path);
// "picture" or "clip"; for messages.
const char* FileKindNoun(FileKind kind);
// The extension a picture or clip's kind is told by: what follows the last
// '.' of the path (which may hold a '/'), or the whole path without one.
std::string_view PictureExtension(const char* path);
