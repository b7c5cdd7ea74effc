// One top-level window with a GL context, over SDL2.
// Provides the operations a GL window needs: starting and stopping the video
// subsystem, a window whose client area has the requested size (full screen
// when the display takes the requested mode), a double-buffered RGBA
// compatibility context with a 16-bit depth buffer, buffer swap, caption,
// cursor, and the message queue (PlatformTakeMessage / PlatformPostQuit).
// Does not: keep any state of its own beyond SDL's; the caller owns handles.
#pragma once

#include "display/PlatformContext.h"
#include "display/PlatformMessage.h"
#include "display/PlatformSession.h"

using PlatformWindowHandle = void*;
using PlatformContextHandle = void*;

// Starts video and, from then on, ends the run on the console's requests
// (PlatformSession.h).
bool PlatformVideoStart();
void PlatformVideoStop();

// Creates the window at the screen's top-left corner. When fullscreen is
// asked for and the display refuses width x height at bits colour bits,
// *fullscreen is cleared and a normal window is made.
PlatformWindowHandle PlatformCreateWindow(const char* title, int width, int height, int bits,
                                          bool* fullscreen);
// The display's own resolution; false when it cannot be told.
bool PlatformDesktopSize(int& width, int& height);
// Covers the display with the window at the display's own resolution,
// without changing the display mode.
bool PlatformEnterDesktopFullscreen(PlatformWindowHandle window);
void PlatformDestroyWindow(PlatformWindowHandle window);
void PlatformShowWindow(PlatformWindowHandle window);
void PlatformShowCursor(bool show);

PlatformContextHandle PlatformCreateContext(PlatformWindowHandle window);
bool PlatformMakeCurrent(PlatformWindowHandle window, PlatformContextHandle context);
void PlatformDeleteContext(PlatformContextHandle context);
// Pacing of the buffer swap: synchronised to the display (adaptive where the
// driver offers it, so a late frame tears instead of waiting a whole refresh)
// or not at all. False when the driver refuses.
bool PlatformSetSwapSync(bool sync);

void PlatformSwapBuffers(PlatformWindowHandle window);
void PlatformSetTitle(PlatformWindowHandle window, const char* text);

// Takes the next message without waiting; false when the queue is empty.
bool PlatformTakeMessage(Message& message);
// Waits until a window event is queued or ms have passed, taking none.
void PlatformWaitForMessage(unsigned ms);
// A function shown every window event before it becomes a message (the
// authoring overlay's toolkit installs one while it runs); null for none.
// It returns true for an event that is its own alone (a key typed into one
// of its fields), which then becomes no message.
union SDL_Event;
using PlatformEventTap = bool (*)(const SDL_Event& event);
void PlatformSetEventTap(PlatformEventTap tap);
void PlatformPostQuit();

// A short description of the last failure, for messages.
const char* PlatformLastError();
