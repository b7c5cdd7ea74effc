// Dialogs on Windows: the system's own message boxes take the focus and need
// no display made ready, so there is nothing to do.
// Does not: start a helper thread.
#include "display/PlatformDialogFocus.h"

void PlatformPrepareDialogDisplay() {}

DialogFocus::DialogFocus(const char* dialogTitle) : title(dialogTitle) {}

DialogFocus::~DialogFocus() = default;

void DialogFocus::Watch() {}
