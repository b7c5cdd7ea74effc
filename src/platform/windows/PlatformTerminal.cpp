// A console window, which alone has a console mode; a pipe or a file has
// none (a terminal that is a pipe, as some emulators are, gets lines).
// Does not: look at TERM.
#include "platform/PlatformTerminal.h"

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable in the files built with this one
#endif
#include <windows.h>

bool PlatformStderrIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
