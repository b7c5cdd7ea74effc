// What a test's temporary stream holds, for the tests of tools that print.
#pragma once

#include <cstdio>
#include <string>

// Everything written to file so far, read from its start.
inline std::string ReadAll(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return text;
}
