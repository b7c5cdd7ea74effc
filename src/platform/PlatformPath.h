// How our tools read a file name: where its extension starts. One rule for
// every file we choose by name (video containers, a music file's sections
// file, music kinds): the extension is what follows the last '.' of the
// last path component, and a name without such a dot has none.
// Does not: touch the disk, or serve the texture registry, which keeps the
// rule scripts have always relied on (the last '.' of the whole path; see
// TextureManager::Extension).
#pragma once

#include <string>

// The position of the extension's '.', or std::string::npos for none.
std::size_t PathExtensionDot(const std::string& path);
// The extension without its dot ("mp4"), or empty for none.
std::string PathExtension(const std::string& path);
// The path with its extension, if any, replaced by newExtension (".txt").
std::string PathWithExtension(const std::string& path, const char* newExtension);
