// What the system's session offers a run that shows windows: whether there is
// a display to show them on, drawing with none (headless), and the console's
// requests to end the run (Ctrl-C, and SIGTERM on POSIX), which end it as
// closing the window does.
// Does not: start the video subsystem (the window does) or exit the process
// (main does, with 128 + the signal). One source file per system.
#pragma once

// Whether a display is there: named by DISPLAY or WAYLAND_DISPLAY on POSIX;
// on Windows, the desktop always is.
bool PlatformHasDisplay();
// From now on, windows are drawn where nothing shows them and sound goes to
// SDL's silent driver: for runs that write their frames and show nothing.
// POSIX draws with SDL's off-screen driver over EGL, needing no display;
// Windows, where that driver has no GL, in a window on the desktop that is
// never shown. Call before PlatformVideoStart.
void PlatformUseHeadless();
// Whether windows are drawn where nothing shows them (after
// PlatformUseHeadless), so that nothing paces the swaps.
bool PlatformIsOffscreen();
// Whether a window made must stay hidden (PlatformShowWindow does nothing).
bool PlatformKeepsWindowsHidden();

// From now on, the console's requests to end the run post a quit message.
// Called once video has started: on POSIX, SDL's own handlers for SIGINT and
// SIGTERM are chained (where a shell made the process ignore one, it stays
// ignored); on Windows, Ctrl-C and Ctrl-Break count as SIGINT and closing
// the console as SIGTERM.
void PlatformCatchQuitRequests();
// The signal (SIGINT or SIGTERM) that asked the run to end, or 0; the
// process should then exit with 128 + the signal.
int PlatformQuitSignal();
