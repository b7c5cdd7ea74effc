// Words for the Windows command line: double quotes where needed, with the
// backslashes before a quote doubled and the quote escaped, as the C
// runtime splits a command line into arguments; backslashes elsewhere, as in
// every path, stay as they are.
// Does not: escape '%', which the command prompt expands inside quotes too.
#include "platform/PlatformShellWord.h"

std::string PlatformShellWord(const std::string& word)
{
    if (!word.empty() &&
        word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                               "0123456789_./\\-+,:@") == std::string::npos)
        return word;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    // Doubled before the closing quote, which they would otherwise escape.
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}
