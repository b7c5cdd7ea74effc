// Words for a POSIX shell: single quotes, a quote inside written '\''.
// Does not: know the user's shell beyond sh's rules.
#include "platform/PlatformShellWord.h"

std::string PlatformShellWord(const std::string& word)
{
    if (!word.empty() &&
        word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                               "0123456789_./-+,:@") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
