// Trim and NextToken.
#include "script/TextTokens.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace

void Trim(std::string& text)
{
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    text.assign(text, first, last - first);
}

std::string NextToken(std::string& text, char delimiter)
{
    const size_t at = text.find(delimiter);
    std::string token;
    if (at == std::string::npos) {
        token.swap(text);
        Trim(token);
        return token;
    }
    token.assign(text, 0, at);
    text.erase(0, at + 1);
    Trim(token);
    Trim(text);
    return token;
}
