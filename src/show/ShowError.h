// The error box of a run: caption "Error", error icon, OK button (or, in a
// batch run, a line on stderr). Lower layers never include this file; they
// are handed it as an ErrorBox.
// Does not: keep any state.
#pragma once

void ShowError(const char* text);
