// Keeping the text, each line and token where it was, and the diagnostics;
// finding a token by its role.
#include "script/ScriptSource.h"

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

void ScriptSource::Clear()
{
    source.clear();
    byteOrderMark = false;
    lines.clear();
    expansions.clear();
    tokens.clear();
    eventLines.clear();
    diagnostics.clear();
    diagnosticTexts.clear();
    reading = false;
    current.clear();
}

std::string_view ScriptSource::Keep(std::string_view text)
{
    source.assign(text);
    const std::string_view all = source;
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    byteOrderMark = all.substr(0, Mark.size()) == Mark;
    return all.substr(byteOrderMark ? Mark.size() : 0);
}

std::string& ScriptSource::BeginLine(int number, std::string_view raw)
{
    reading = true;
    ScriptLine& line = lines.emplace_back();
    line.number = number;
    line.firstToken = static_cast<int>(tokens.size());
    line.rawBegin = static_cast<size_t>(raw.data() - source.data());
    line.rawLength = raw.size();
    current.assign(raw);
    return current;
}

void ScriptSource::SetKind(LineKind kind, CommandWord command)
{
    if (reading)
        lines.back().kind = kind, lines.back().command = command;
}

void ScriptSource::RecordTokens(std::initializer_list<RoleToken> words)
{
    for (const RoleToken& word : words)
        RecordToken(word.role, word.text);
}

void ScriptSource::MadeEvents(int eventCount)
{
    eventLines.resize(static_cast<size_t>(eventCount), lines.back().number);
}

void ScriptSource::EndLine(bool changed)
{
    ScriptLine& line = lines.back();
    reading = false;
    if (!changed)
        return;
    if (expansions.size() + current.size() <= MaxKeptExpansion) {
        line.expanded = true;
        line.expandedBegin = expansions.size();
        line.expandedLength = current.size();
        expansions.append(current);
    } else {
        line.dropped = true;
    }
}

void ScriptSource::AddDiagnostic(int line, DiagnosticKind kind, const char* message)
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

std::string_view ScriptSource::RawText(const ScriptLine& line) const
{
    return std::string_view(source).substr(line.rawBegin, line.rawLength);
}

std::string_view ScriptSource::ExpandedText(const ScriptLine& line) const
{
    if (!line.expanded)
        return RawText(line);
    return std::string_view(expansions).substr(line.expandedBegin, line.expandedLength);
}

std::string_view ScriptSource::TokenText(const ScriptLine& line, int index) const
{
    if (line.dropped)
        return {};
    // The line being read is kept apart only once it is read.
    const std::string_view text =
        reading && &line == &lines.back() ? std::string_view(current) : ExpandedText(line);
    const TokenPlace& place = Token(line, index);
    return text.substr(static_cast<size_t>(place.column), static_cast<size_t>(place.length));
}

int ScriptSource::RawColumn(const ScriptLine& line, int index) const
{
    const TokenPlace& place = Token(line, index);
    if (!line.expanded && !line.dropped)
        return place.column;
    if (line.dropped)
        return -1;
    return RawColumnOf(RawText(line), ExpandedText(line), place.column, place.length);
}

int ScriptSource::Find(const ScriptLine& line, TokenRole role) const
{
    for (int i = line.tokenCount - 1; i >= 0; --i)
        if (Token(line, i).role == role)
            return i;
    return -1;
}

bool ScriptSource::Written(const ScriptLine& line, TokenRole role) const
{
    const int index = Find(line, role);
    return index >= 0 && RawColumn(line, index) >= 0;
}

std::string_view ScriptSource::DiagnosticText(const ScriptDiagnostic& diagnostic) const
{
    if (diagnostic.fixedText)
        return diagnostic.fixedText;
    return std::string_view(diagnosticTexts).substr(diagnostic.textBegin, diagnostic.textLength);
}
