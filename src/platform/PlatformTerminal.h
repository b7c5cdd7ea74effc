// Whether the program's error output is a terminal a person watches, so that
// progress can be redrawn in place rather than printed line after line.
// Does not: change the output. One source file per system.
#pragma once

bool PlatformStderrIsTerminal();
