// The message box itself, on the screen: the system's own modal box, with no
// owner window. One file per system: SDL's box on X (with the dialog focus
// helper, as there may be no window manager), MessageBoxW on Windows, with
// its question icon and its Yes and No in the system's order.
// Does not: print, or know batch mode and sinks (MessageBoxes does).
#pragma once

#include "display/PlatformMessageBox.h"

// Shows the box and waits. True with the button pressed in pressed (its
// BoxResult, or another number when the box was closed without one); false
// when no box could be shown.
bool PlatformShowScreenBox(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons,
                           int& pressed);
