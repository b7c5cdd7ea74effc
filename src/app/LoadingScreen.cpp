// Loading picture and its two fades.
#include "app/LoadingScreen.h"

#include "app/Globals.h"
#include "gl/GLState.h"
#include "gl/GLWindow.h"
#include "platform/PlatformClock.h"
#include "textures/PngTexture.h"

#include <epoxy/gl.h>

LoadingScreen::~LoadingScreen() { delete picture; }

bool LoadingScreen::Load(const char* path)
{
    delete picture;
    picture = new PngTexture;
    return picture->Load(path);
}

// Single-precision steps of 0.01 give 101 frames each way: the fade-in
// ends just under 1, the fade-out just above 0.
void LoadingScreen::FadeIn()
{
    for (float brightness = 0.0f; brightness <= 1.0f; brightness += 0.01f) {
        Draw(brightness);
        GetWindow().SwapBuffers();
        PlatformSleep(1);
    }
}

void LoadingScreen::FadeOut()
{
    for (float brightness = 1.0f; brightness > 0.0f; brightness -= 0.01f) {
        Draw(brightness);
        GetWindow().SwapBuffers();
        PlatformSleep(1);
    }
}

void LoadingScreen::Draw(float brightness)
{
    GLState gl;
    gl.PushMatrix();
    gl.Clear(0.0f, 0.0f, 0.0f);
    gl.Ortho();
    gl.EnableBlend(BlendAlpha);
    glColor3f(brightness, brightness, brightness);
    if (picture)
        gl.DrawCentred(picture, 0.5f);
    gl.PopMatrix();
}
