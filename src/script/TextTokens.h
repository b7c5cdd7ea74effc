// The text routines every script command uses: trimming, cutting tokens and
// reading numbers, all on views into the line (nothing is copied or
// allocated for a token).
// Does not: expand defines, know any command, or own the text it looks at.
#pragma once

#include <string_view>

// Without leading and trailing spaces, tabs and line feeds (CR stays).
std::string_view Trimmed(std::string_view text);

// Cuts the next token up to the first delimiter; text keeps the trimmed rest.
std::string_view NextToken(std::string_view& text, char delimiter);

// atoi, atol and atof of the token alone, as if it were a C string of its
// own: what follows it in the line is never read.
int TokenToInt(std::string_view token);
long TokenToLong(std::string_view token);
double TokenToDouble(std::string_view token);
