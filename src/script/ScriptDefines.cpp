// The Define command and the textual expansion of every line.
#include "script/FixedText.h"
#include "script/Script.h"

#include "script/TextTokens.h"

namespace {

constexpr FixedText ExpandsWithoutEnd = MakeText(
    CommandName(CommandDefine), " value contains its own name, so it would expand without end");

// A value that holds its own name anywhere but at its very start would be
// found again inside each replacement, and the expansion would never end.
bool ExpandsForever(std::string_view name, std::string_view value)
{
    return value.find(name, 1) != std::string::npos;
}

// Scanning goes on inside each inserted value, one character at a time: the
// next match is looked for from the character after the last one's start.
// Whether anything was replaced.
bool ReplaceAll(std::string& line, const std::string& name, const std::string& value)
{
    const size_t n = name.size();
    if (line.size() <= n)
        return false;
    bool replaced = false;
    for (size_t pos = line.find(name); pos != std::string::npos; pos = line.find(name, pos + 1)) {
        line.replace(pos, n, value);
        replaced = true;
        if (line.size() > Script::MaxExpandedLine)
            break;
    }
    return replaced;
}

} // namespace

void Script::DefineCommand(std::string_view rest)
{
    const DefineWords words = CutDefineWords(rest);
    source.RecordTokens({{TokenName, words.name}, {TokenValue, words.value}});
    if (reportWarnings)
        WarnDefine(*this, source.RawText(source.Current()), words, *this);
    const std::string_view name = words.name;
    const std::string_view value = words.value;
    if (name.empty() || value.empty()) {
        ReportLineError("Invalid define line");
        return;
    }
    if (ExpandsForever(name, value)) {
        ReportLineError(ExpandsWithoutEnd.c_str());
        return;
    }
    // Looked up before a key is made: redefining a name allocates nothing.
    const auto found = loaded.defines.find(name);
    if (found != loaded.defines.end())
        found->second.assign(value);
    else
        loaded.defines.emplace(name, value);
}

bool Script::ExpandDefines(std::string& line)
{
    bool changed = false;
    for (const auto& entry : loaded.defines) {
        // A name replaced by itself leaves the line as it was.
        changed |= ReplaceAll(line, entry.first, entry.second) && entry.first != entry.second;
        if (line.size() > MaxExpandedLine)
            break;
    }
    return changed;
}
