// A terminal, as isatty tells it.
// Does not: look at TERM.
#include "platform/PlatformTerminal.h"

#include <unistd.h>

bool PlatformStderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }
