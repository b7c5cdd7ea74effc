// The text stream over a temporary file, which the C library of Windows
// deletes when it is closed (it has no stream in memory).
// Does not: keep the file: a run killed meanwhile leaves it to the system's
// temporary folder.
#include "platform/PlatformTextStream.h"

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable in the files built with this one
#endif
#include <windows.h>

PlatformTextStream::PlatformTextStream()
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"dem", 0, name) == 0)
        return;
    // "T": kept in the cache if it can be; "D": deleted on close.
    file = _wfopen(name, L"w+bTD");
    if (!file)
        DeleteFileW(name);
}

PlatformTextStream::~PlatformTextStream()
{
    if (file)
        std::fclose(file);
}

std::string PlatformTextStream::Take()
{
    std::string text;
    if (!file)
        return text;
    std::fflush(file);
    std::rewind(file);
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    file = nullptr;
    return text;
}
