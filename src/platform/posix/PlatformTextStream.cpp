// The text stream over open_memstream: printed text stays in memory.
// Does not: touch the disk.
#include "platform/PlatformTextStream.h"

#include <cstdlib>

PlatformTextStream::PlatformTextStream() { file = open_memstream(&printed, &size); }

PlatformTextStream::~PlatformTextStream()
{
    if (file)
        std::fclose(file);
    std::free(printed);
}

std::string PlatformTextStream::Take()
{
    if (file)
        std::fclose(file);
    file = nullptr;
    std::string text = printed ? std::string(printed, size) : std::string();
    std::free(printed);
    printed = nullptr;
    size = 0;
    return text;
}
