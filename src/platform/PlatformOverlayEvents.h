// The overlay's share of the window's events, for the window layer only:
// PlatformTakeMessage hands each event here before turning it into a message.
// Does not: consume events (the program sees every key as before).
#pragma once

#include <SDL.h>

void PlatformOverlayFeed(const SDL_Event& event);
