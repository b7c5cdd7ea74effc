// Trimming, tokens and numbers.
#include "script/TextTokens.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Space, tab and line feed (not CR). Looked up in a table rather than
// compared three times: this runs at both ends of every token, and in a
// coverage build every comparison is traced.
bool IsBlank(char c)
{
    static constexpr std::array<bool, 256> blank = [] {
        std::array<bool, 256> table{};
        table[' '] = table['\t'] = table['\n'] = true;
        return table;
    }();
    return blank[static_cast<unsigned char>(c)];
}

// Calls convert with the token as a NUL-terminated string: on the stack when
// it is short, as almost every number is; a long one gets a copy of its own.
template <typename Convert> auto WithCString(std::string_view token, Convert convert)
{
    constexpr size_t Room = 64;
    if (token.size() < Room) {
        char text[Room];
        if (!token.empty()) // an empty view may have no data at all
            std::memcpy(text, token.data(), token.size());
        text[token.size()] = '\0';
        return convert(text);
    }
    const std::string text(token);
    return convert(text.c_str());
}

} // namespace

// Views are cut by pointer and length rather than substr: these run for
// every token of every line, and substr checks its bounds each time.
std::string_view Trimmed(std::string_view text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && IsBlank(*first))
        ++first;
    while (last > first && IsBlank(last[-1]))
        --last;
    return {first, static_cast<size_t>(last - first)};
}

std::string_view NextToken(std::string_view& text, char delimiter)
{
    const size_t at = text.find(delimiter);
    if (at == std::string_view::npos) {
        const std::string_view token = Trimmed(text);
        text = {text.data() + text.size(), 0};
        return token;
    }
    const std::string_view token = Trimmed({text.data(), at});
    text = Trimmed({text.data() + at + 1, text.size() - at - 1});
    return token;
}

// As glibc's atoi, atol and atof read, on every system: a 64-bit reading
// kept to its low bits, and strtod's hex floats. The Windows C library's
// own saturate at 32 bits and read no hex.
int TokenToInt(std::string_view token)
{
    return WithCString(
        token, [](const char* text) { return static_cast<int>(std::strtoll(text, nullptr, 10)); });
}

long TokenToLong(std::string_view token)
{
    return WithCString(
        token, [](const char* text) { return static_cast<long>(std::strtoll(text, nullptr, 10)); });
}

double TokenToDouble(std::string_view token)
{
    return WithCString(token, [](const char* text) { return std::strtod(text, nullptr); });
}
