// Reading a run's range.
#include "scripttools/RunRange.h"

#include "script/Script.h"

#include <memory>

// Loads the script once to turn --start and --end into milliseconds, then words the refusal when
// they enclose nothing. A script that does not load leaves read false, which keeps
// EmptyRangeMessage silent.
RunRange ReadRunRange(const char* scriptPath, const std::string& start, const std::string& end)
{
    RunRange range;
    auto script = std::make_unique<Script>(); // large: kept off the stack
    if (!script->Load(scriptPath, nullptr))
        return range;
    range.read = true;
    range.startMs = start.empty() ? 0 : script->ParseTime(start);
    range.endMs = end.empty() ? script->EndTime() : script->ParseTime(end);
    return range;
}

std::string EmptyRangeMessage(const RunRange& range, const std::string& start,
                              const std::string& end)
{
    // Equal bounds are empty: --start =5000 with --end =5000 is refused, =4999 is not. Without a
    // --start nothing is refused, even when the end is 0.
    if (!range.read || start.empty() || range.startMs < range.endMs)
        return {};
    const std::string at = start + " (" + std::to_string(range.startMs) + " ms)";
    if (!end.empty())
        return "nothing to play: --start " + at + " is not before --end " + end + " (" +
               std::to_string(range.endMs) + " ms)";
    return "nothing to play: --start " + at + " is at or past the script's end (" +
           std::to_string(range.endMs) + " ms)";
}
