// The warnings of a line as a whole: the defines it was expanded with, its
// time prefixes and how they fit its command, and a word the reader does not
// know.
#include "script/Script.h"
#include "script/ScriptWarnings.h"
#include "script/TextTokens.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

void SayHashAlone(WarningSink& sink)
{
    Say(sink, "# alone is the time 0, not a comment (a comment starts with /)");
}

void SayTabAfterTime(std::string_view time, WarningSink& sink)
{
    const size_t tab = time.find('\t');
    Say(sink, "a tab after the time %.*s: a time is followed by a space",
        static_cast<int>(std::min<size_t>(tab, ShownTokenLength)), time.data());
}

namespace {

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits (insert, delete, change a letter) from a to b, letters compared
// without case; only distances up to 2 are told apart (3 stands for more).
// Fuzzed scripts are full of unknown words, so the far ones are left early.
int Distance(std::string_view a, std::string_view b)
{
    constexpr int Far = 3;
    constexpr size_t Longest = 16;
    const size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (apart >= Far || a.size() > Longest || b.size() > Longest)
        return Far;
    int row[Longest + 1];
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        int least = row[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            const int change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            const int shorter = (above < row[j - 1] ? above : row[j - 1]) + 1;
            row[j] = change < shorter ? change : shorter;
            least = row[j] < least ? row[j] : least;
            diagonal = above;
        }
        if (least >= Far)
            return Far;
    }
    return row[b.size()] < Far ? row[b.size()] : Far;
}

} // namespace

// Why the reader took the line's first word for no command at all.
void WarnUnknown(std::string_view token, std::string_view expanded, WarningSink& sink)
{
    if (token.empty()) {
        if (Trimmed(expanded).empty())
            Say(sink, "a line of blanks only is not an empty line: remove the blanks");
        else
            Say(sink, "the line starts with a space: its first word must start the line");
        return;
    }
    const size_t tab = token.find('\t');
    if (tab != std::string_view::npos && FindCommand(token.substr(0, tab))) {
        Say(sink, "a tab after %.*s: a command is followed by a space", static_cast<int>(tab),
            token.data());
        return;
    }
    // Commands are made of letters: a word with anything else in it is not
    // a misspelt one.
    const bool letters = std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    const CommandInfo* nearest = nullptr;
    int best = 3;
    for (const CommandInfo& command : Commands) {
        if (!letters)
            break;
        const int distance = Distance(token, command.word);
        if (distance < best) {
            best = distance;
            nearest = &command;
        }
    }
    if (nearest && best < static_cast<int>(nearest->word.size()) / 2 + 1)
        Say(sink, "unknown command %.*s; did you mean %.*s?", Shown(token), token.data(),
            static_cast<int>(nearest->word.size()), nearest->word.data());
    else
        Say(sink, "unknown command %.*s (a line starts with a time, a command or /)", Shown(token),
            token.data());
}

// Defines are plain text replaced in name order: a name that begins with
// an earlier name is never found (RUN takes the start of RUNNING first), and
// a name is replaced inside longer words as well.
void WarnDefineUses(const Script& script, std::string_view raw, WarningSink& sink)
{
    // What a comment says is expanded too, but never read.
    const size_t comment = raw.substr(0, 2) == "//" ? 0 : raw.find(" //");
    if (comment != std::string_view::npos)
        raw = raw.substr(0, comment);
    const Script::DefineTable& defines = script.Defines();
    for (auto entry = defines.begin(); entry != defines.end(); ++entry) {
        const std::string& name = entry->first;
        const size_t at = raw.find(name);
        if (at == std::string_view::npos)
            continue;
        for (auto earlier = defines.begin(); earlier != entry; ++earlier)
            if (name.compare(0, earlier->first.size(), earlier->first) == 0) {
                Say(sink, "%.*s is never replaced: %s, which it begins with, is replaced first",
                    Shown(name), name.data(), earlier->first.c_str());
                return;
            }
        if (at > 0 && IsWordCharacter(raw[at - 1]) && IsWordCharacter(name[0])) {
            size_t start = at;
            while (start > 0 && IsWordCharacter(raw[start - 1]))
                --start;
            size_t end = at + name.size();
            while (end < raw.size() && IsWordCharacter(raw[end]))
                ++end;
            const std::string_view word = raw.substr(start, end - start);
            Say(sink, "%.*s is replaced inside the word %.*s", Shown(name), name.data(),
                Shown(word), word.data());
        }
    }
}

void WarnTiming(const Script& script, const CommandInfo& command, int times,
                std::string_view lastTime, WarningSink& sink)
{
    const int word = static_cast<int>(command.word.size());
    if (!command.onTimeline) {
        if (times > 0)
            Say(sink, "%.*s runs when the script is read: the time %.*s is ignored", word,
                command.word.data(), Shown(lastTime), lastTime.data());
        return;
    }
    if (times == 0) {
        if (command.id != CommandSet) // a Set without a time is refused
            Say(sink, "%.*s without a time never takes effect", word, command.word.data());
        return;
    }
    if (times > 1)
        Say(sink, "%d times before %.*s: only the last, %.*s, counts", times, word,
            command.word.data(), Shown(lastTime), lastTime.data());
    const auto at = static_cast<std::int32_t>(script.ParseTime(lastTime));
    if (at < 0 && command.id != CommandSet)
        Say(sink, "%.*s at a time before the start (%d ms) never takes effect", word,
            command.word.data(), static_cast<int>(at));
}

namespace {

// Digits, with a sign, whose value fits 32 bits however many zeros lead.
bool FitsABar(std::string_view bar)
{
    if (!IntegerText(bar))
        return false;
    const size_t sign = bar[0] == '-' || bar[0] == '+' ? 1 : 0;
    size_t first = sign;
    while (first + 1 < bar.size() && bar[first] == '0')
        ++first;
    std::string trimmed(bar.substr(0, sign));
    trimmed += bar.substr(first);
    return WholeNumber(trimmed);
}

} // namespace

void WarnTimeToken(const Script& script, std::string_view token, WarningSink& sink)
{
    const unsigned ms = script.ParseTime(token);
    std::string_view rest = token.substr(1);
    if (token[0] == '=') {
        if (!WholeNumber(rest))
            Say(sink, "time %.*s is not a whole number of milliseconds: read as %d ms",
                Shown(token), token.data(), static_cast<int>(ms));
        return;
    }
    if (rest.empty()) {
        SayHashAlone(sink);
        return;
    }
    const std::string_view bar = NextToken(rest, '.');
    // A bar in digits that a 32-bit number cannot hold (leading zeros are
    // no harm).
    const bool tooLarge = IntegerText(bar) && !WholeNumber(bar) && !FitsABar(bar);
    if (tooLarge)
        Say(sink, "time %.*s: bar %.*s is past the %s one (%s): read as %d ms", Shown(token),
            token.data(), Shown(bar), bar.data(), bar[0] == '-' ? "smallest" : "largest",
            bar[0] == '-' ? "-2147483648" : "2147483647", static_cast<int>(ms));
    else if ((!WholeNumber(bar) && !FitsABar(bar)) || (!rest.empty() && !DecimalNumber(rest)))
        Say(sink, "time %.*s is not a bar and beat in numbers: read as %d ms", Shown(token),
            token.data(), static_cast<int>(ms));
}
