// Where the running program's file is, as the system loaded it, in UTF-8.
// Does not: follow links to the program; the folder is the one it ran from.
#include "platform/PlatformProject.h"

#include "platform/PlatformPathSyntax.h"
#include "platform/windows/WideText.h"

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable in the files built with this one
#endif
#include <windows.h>

std::string ProgramFolder()
{
    // The name may be longer than MAX_PATH: grow until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    const std::string path = Utf8FromWide(buffer);
    const std::size_t slash = LastPathSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const char* BundledBesideProgram() { return "."; }
