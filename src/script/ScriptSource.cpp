// Keeping where each line and token was while the script is read, and the
// diagnostics of the reading.
#include "script/Script.h"

#include "script/ScriptHost.h"

namespace {

// Where a token of the expanded line stands in the line as written: at the
// same place when the defines changed nothing up to just past it, at the
// same distance from the end when they changed nothing from just before it
// on, and nowhere otherwise (a define moved it, or made it).
int RawColumnOf(std::string_view raw, std::string_view expanded, int column, int length)
{
    const auto at = static_cast<size_t>(column);
    const size_t end = at + static_cast<size_t>(length);
    // Up to and including the character after the token.
    const size_t head = end < expanded.size() ? end + 1 : end;
    if (head <= raw.size() && (head < raw.size() || end == expanded.size()) &&
        raw.compare(0, head, expanded.substr(0, head)) == 0)
        return column;
    // From the character before the token to the end.
    const size_t tail = expanded.size() - (at > 0 ? at - 1 : at);
    if (tail <= raw.size() && (at > 0 || tail == raw.size()) &&
        raw.compare(raw.size() - tail, tail, expanded.substr(expanded.size() - tail)) == 0)
        return static_cast<int>(raw.size() - (expanded.size() - at));
    return -1;
}

} // namespace

void Script::BeginLine(std::string_view raw)
{
    readingLine = true;
    currentRaw = raw;
    ScriptLine& line = lines.emplace_back();
    line.number = lineNumber;
    line.firstToken = static_cast<int>(tokens.size());
    line.rawBegin = static_cast<size_t>(raw.data() - source.data());
    line.rawLength = raw.size();
    commandWarningCount = 0;
}

void Script::EndLine(bool changed)
{
    ScriptLine& line = lines.back();
    readingLine = false;
    if (!changed)
        return;
    const std::string_view expanded = currentLine;
    if (expansions.size() + expanded.size() <= MaxKeptExpansion) {
        line.expanded = true;
        line.expandedBegin = expansions.size();
        line.expandedLength = expanded.size();
        expansions.append(expanded);
    } else {
        line.dropped = true;
    }
}

std::string_view Script::RawText(const ScriptLine& line) const
{
    return std::string_view(source).substr(line.rawBegin, line.rawLength);
}

std::string_view Script::ExpandedText(const ScriptLine& line) const
{
    if (!line.expanded)
        return RawText(line);
    return std::string_view(expansions).substr(line.expandedBegin, line.expandedLength);
}

int Script::RawColumn(const ScriptLine& line, int index) const
{
    const TokenPlace& place = Token(line, index);
    if (!line.expanded && !line.dropped)
        return place.column;
    if (line.dropped)
        return -1;
    return RawColumnOf(RawText(line), ExpandedText(line), place.column, place.length);
}

std::string_view Script::TokenText(const ScriptLine& line, int index) const
{
    if (line.dropped)
        return {};
    const TokenPlace& place = Token(line, index);
    return ExpandedText(line).substr(static_cast<size_t>(place.column),
                                     static_cast<size_t>(place.length));
}

void Script::AddDiagnostic(int line, DiagnosticKind kind, const char* message)
{
    ScriptDiagnostic& diagnostic = diagnostics.emplace_back();
    diagnostic.line = line;
    diagnostic.kind = kind;
    if (kind == DiagnosticError) {
        diagnostic.fixedText = message;
        return;
    }
    diagnostic.textBegin = diagnosticTexts.size();
    diagnosticTexts.append(message);
    diagnostic.textLength = diagnosticTexts.size() - diagnostic.textBegin;
}

void Script::SayWarning(const char* message)
{
    AddDiagnostic(lineNumber, DiagnosticWarning, message);
    host->LineWarning(message, lineNumber, currentLine.c_str());
}

void Script::Warning(const char* message)
{
    if (static_cast<size_t>(commandWarningCount) == commandWarnings.size())
        commandWarnings.emplace_back();
    commandWarnings[static_cast<size_t>(commandWarningCount++)].assign(message);
}
