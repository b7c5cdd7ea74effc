// Writing a time as m:ss.mmm.
#include "authoring/ClockText.h"

#include <cstdio>

ClockText::ClockText(unsigned ms)
{
    std::snprintf(text, sizeof text, "%u:%02u.%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
}
