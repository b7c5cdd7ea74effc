// The error box.
#include "show/ShowError.h"

#include "display/PlatformMessageBox.h"

// Passes text to the platform's message box and keeps nothing.
void ShowError(const char* text) { PlatformMessageBox("Error", text, BoxIconError, BoxButtonsOk); }
