// A word as the system's command line reads it back, for the commands our
// messages suggest: quoted for a POSIX shell, or for the command prompt and
// the C runtime's reading of arguments on Windows; a plain word as it is.
// Does not: run anything. One source file per system.
#pragma once

#include <string>

std::string PlatformShellWord(const std::string& word);
