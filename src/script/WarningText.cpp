// Numbers and sentences for the reader's warnings.
#include "script/ScriptWarnings.h"

#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

// Decides whether a token reads as a number to its last character, by shape, 32-bit range or
// strtod, and formats warnings for the sink.
bool IntegerText(std::string_view token)
{
    size_t at = 0;
    if (at < token.size() && (token[at] == '+' || token[at] == '-'))
        ++at;
    if (at == token.size())
        return false;
    for (; at < token.size(); ++at)
        if (token[at] < '0' || token[at] > '9')
            return false;
    return true;
}

bool WholeNumber(std::string_view token)
{
    // IntegerText refuses an empty token, so token[0] exists below. The length counts leading
    // zeros: thirteen characters ending in 1 fail.
    if (!IntegerText(token) || token.size() > 12)
        return false;
    // from_chars takes no '+'; twelve characters always fit a long long.
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    long long value = 0;
    std::from_chars(first, token.data() + token.size(), value);
    return value >= INT_MIN && value <= INT_MAX;
}

bool DecimalNumber(std::string_view token)
{
    if (token.empty())
        return false;
    // strtod needs a terminating NUL, which a view may lack.
    const std::string text(token);
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // "1.5x" stops at the x, short of the end.
    return end == text.c_str() + text.size();
}

void Say(WarningSink& sink, const char* format, ...)
{
    char sentence[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(sentence, sizeof sentence, format, arguments);
    va_end(arguments);
    // The sentence, cut at 511 characters, lives only until Say returns.
    sink.Warning(sentence);
}
