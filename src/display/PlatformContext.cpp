// The current context, as SDL knows it.
#include "display/PlatformContext.h"

#include <SDL.h>

bool PlatformHasCurrentContext()
{
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext();
}
