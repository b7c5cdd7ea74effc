// Background: clear and viewport.
#include "effects/BackgroundEffect.h"

void BackgroundEffect::Render()
{
    gl.Clear(0.0f, 0.0f, 0.0f);
    gl.SetViewport(params.lng[0], params.lng[0]);
}
