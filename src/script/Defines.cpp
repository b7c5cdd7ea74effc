// The Define command and the textual expansion of every line.
#include "script/Script.h"

#include "script/TextTokens.h"

namespace {

// A value that holds its own name anywhere but at its very start would be
// found again inside each replacement, and the expansion would never end.
bool ExpandsForever(std::string_view name, std::string_view value)
{
    return value.find(name, 1) != std::string::npos;
}

// Scanning goes on inside each inserted value, one character at a time: the
// next match is looked for from the character after the last one's start.
void ReplaceAll(std::string& line, const std::string& name, const std::string& value)
{
    const size_t n = name.size();
    if (line.size() <= n)
        return;
    for (size_t pos = line.find(name); pos != std::string::npos; pos = line.find(name, pos + 1)) {
        line.replace(pos, n, value);
        if (line.size() > Script::MaxExpandedLine)
            return;
    }
}

} // namespace

void Script::DefineCommand(std::string_view rest)
{
    const std::string_view name = NextToken(rest, '=');
    const std::string_view value = NextToken(rest, ' ');
    if (name.empty() || value.empty()) {
        ReportLineError("Invalid define line");
        return;
    }
    if (ExpandsForever(name, value)) {
        ReportLineError("Define value contains its own name, so it would expand without end");
        return;
    }
    // Looked up before a key is made: redefining a name allocates nothing.
    const auto found = loaded.defines.find(name);
    if (found != loaded.defines.end())
        found->second.assign(value);
    else
        loaded.defines.emplace(name, value);
}

void Script::ExpandDefines(std::string& line)
{
    for (const auto& entry : loaded.defines) {
        ReplaceAll(line, entry.first, entry.second);
        if (line.size() > MaxExpandedLine)
            return;
    }
}

std::string& Script::LookUpPrefix(const char* name)
{
    // Looked up without making a key; a missing prefix is added, empty.
    const std::string_view key = name;
    const auto found = loaded.defines.find(key);
    if (found != loaded.defines.end())
        return found->second;
    return loaded.defines.emplace(key, std::string()).first->second;
}
