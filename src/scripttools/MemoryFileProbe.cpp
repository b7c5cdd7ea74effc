// The list behind the memory probe.
#include "scripttools/MemoryFileProbe.h"

#include <string_view>

MemoryFileProbe::MemoryFileProbe(std::initializer_list<const char*> list)
    : paths(list.begin(), list.end())
{
}

bool MemoryFileProbe::Readable(const char* path) const
{
    // As a view, so that each comparison looks at the lengths first.
    const std::string_view wanted = path;
    for (const std::string& known : paths)
        if (known == wanted)
            return true;
    return false;
}
