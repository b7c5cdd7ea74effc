// Translation of SDL events into window messages; part of the window layer,
// visible to its tests.
// Does not: poll or dispatch events (the window layer does).
#pragma once

#include "display/PlatformMessage.h"

#include <SDL.h>

// The Windows virtual-key code of an SDL key, 0 when it has none.
int VirtualKeyFromSdl(SDL_Keycode key);

// Fills message from event; false for events that carry no message at all.
bool MessageFromEvent(const SDL_Event& event, Message& message);
