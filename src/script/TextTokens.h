// The two text routines every script command uses.
// Does not: expand defines or know any command.
#pragma once

#include <string>

// Removes leading and trailing spaces, tabs and line feeds (not CR).
void Trim(std::string& text);

// Cuts the next token up to the first delimiter; text keeps the trimmed rest.
std::string NextToken(std::string& text, char delimiter);
