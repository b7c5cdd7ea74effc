// Loading picture and its two fades.
#include "show/LoadingScreen.h"

#include "display/PlatformClock.h"
#include "gl/GLState.h"
#include "gl/GLWindow.h"
#include "gltextures/PngTexture.h"

#include <epoxy/gl.h>

// Draws a picture centred over black at a given brightness, and fades by swapping in one such
// frame per step, holding the caller until the fade ends. Without a Load first, the frames are
// only cleared to black.
LoadingScreen::LoadingScreen(GLWindow& screen) : window(screen) {}

LoadingScreen::~LoadingScreen() = default;

bool LoadingScreen::Load(const char* path)
{
    // The new texture takes the old one's place before its file is read, so a failed load still
    // leaves picture set.
    picture = std::make_unique<PngTexture>();
    return picture->Load(path);
}

// Single-precision steps of 0.01 give 101 frames each way: the fade-in
// ends just under 1, the fade-out just above 0.
void LoadingScreen::FadeIn()
{
    // The loop counts frames, not time, so slower swaps make a longer fade.
    for (float brightness = 0.0f; brightness <= 1.0f; brightness += 0.01f) {
        Draw(brightness);
        window.SwapBuffers();
        PlatformSleep(1);
    }
}

void LoadingScreen::FadeOut()
{
    for (float brightness = 1.0f; brightness > 0.0f; brightness -= 0.01f) {
        Draw(brightness);
        window.SwapBuffers();
        PlatformSleep(1);
    }
}

void LoadingScreen::Draw(float brightness)
{
    GLState gl(&window);
    gl.PushMatrix();
    gl.Clear(0.0f, 0.0f, 0.0f);
    gl.Ortho();
    gl.EnableBlend(BlendAlpha);
    glColor3f(brightness, brightness, brightness);
    if (picture)
        gl.DrawCentred(picture.get(), 0.5f);
    gl.PopMatrix();
}
