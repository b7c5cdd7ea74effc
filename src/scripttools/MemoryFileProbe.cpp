// The list behind the memory probe.
#include "scripttools/MemoryFileProbe.h"

MemoryFileProbe::MemoryFileProbe(std::initializer_list<const char*> list)
    : paths(list.begin(), list.end())
{
}

bool MemoryFileProbe::Readable(const char* path) const
{
    for (const std::string& known : paths)
        if (known == path)
            return true;
    return false;
}
