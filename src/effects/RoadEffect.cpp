// The night road.
#include "effects/RoadEffect.h"

#include "display/PlatformGLU.h"
#include "effects/Random.h"
#include "effects/TextureLookup.h"
#include "textures/Texture.h"

#include <cmath>

int RoadEffect::Init()
{
    if (LookUpPictures() != 0)
        return 1;
    Restart();
    return 0;
}

int RoadEffect::LookUpPictures() { return LookUpSceneHandles(textures, SceneRoad, pictures); }

int RoadEffect::Update(unsigned dt)
{
    roadScroll = static_cast<float>(roadScroll + dt * 0.002);
    // One subtraction only: a step of more than a whole repeat leaves the
    // scroll above 1 until the next Update.
    if (roadScroll > 1.0f)
        roadScroll -= 1.0f;
    cloudScroll = static_cast<float>(cloudScroll + dt * 0.0002);
    cameraClock = static_cast<float>(cameraClock + dt * 0.001);
    if (Rand() % 100 == 0)
        cameraClock += 0.5f;
    return 0;
}

// A sheet from brightness a at its near edge (z = -10, at height nearY) to
// nothing at its far edge (z = farZ, on the ground), its picture scrolled by
// s. One that changes no pixel is left out, with the colour and texture
// coordinate its last corner would leave.
void RoadEffect::DrawSheet(const char* kind, Texture* picture, float a, float s, float halfWidth,
                           float nearY, float farZ, bool unchanged)
{
    if (gl.LeaveOut(unchanged)) {
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        glTexCoord2f(1.0f + s, 0.0f);
        gl.LeftOut(kind, picture);
        return;
    }
    gl.Sending(kind, picture, unchanged);
    glBegin(GL_QUADS);
    glColor4f(a, a, a, a);
    glTexCoord2f(s, 0.0f);
    glVertex3f(-halfWidth, nearY, -10.0f);
    glTexCoord2f(s, 1.0f);
    glVertex3f(halfWidth, nearY, -10.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glTexCoord2f(1.0f + s, 1.0f);
    glVertex3f(halfWidth, 0.0f, farZ);
    glTexCoord2f(1.0f + s, 0.0f);
    glVertex3f(-halfWidth, 0.0f, farZ);
    glEnd();
    gl.Sent();
}

// The car lights' strength.
void RoadEffect::RenderSkipped() { Rand(); }

void RoadEffect::Render()
{
    const float a = static_cast<float>(params.dbl[0]);
    const float k = cameraClock;
    const float r = roadScroll;
    const float w = cloudScroll;

    gl.PushMatrix();
    gl.Perspective();
    gluLookAt(0.2 * std::sin(static_cast<double>(k)), 0.2, -8.0, 0.0, 0.2, 10.0, std::sin(0.2 * k),
              20.0 + std::cos(0.2 * k), 0.0);
    gl.EnableBlend(BlendAdd);
    // Bound whether or not the sheets are drawn.
    pictures[RoadClouds]->Bind();
    // At no brightness the sheets and the road fade from nothing to nothing.
    const bool cloudsUnchanged = GLState::LeavesUnchanged(BlendAdd, a, a, a, a);
    if (params.flag[1])
        for (float j = 0.0f; j < 3.0f; j += 1.0f)
            DrawSheet("cloud sheet", pictures[RoadClouds], a, (0.5f + j) * w, 40.0f, 10.0f - j,
                      100.0f, cloudsUnchanged);
    gl.EnableBlend(BlendAlpha);
    pictures[RoadStrip]->Bind();
    DrawSheet("road strip", pictures[RoadStrip], a, r, 2.0f, 0.0f, 10.0f,
              GLState::LeavesUnchanged(BlendAlpha, a, a, a, a));
    gl.PopMatrix();

    gl.PushMatrix();
    gl.Ortho();
    // A negative strength is clamped to 0 by GL: the overlay is off on about
    // half of the frames. Blending stays BlendAlpha from the road.
    const float f =
        static_cast<float>(std::sin(static_cast<double>(static_cast<float>(Rand()) * r)));
    glColor4f(f, f, f, f);
    gl.DrawFullScreen(pictures[RoadCarLights], GLState::LeavesUnchanged(BlendAlpha, f, f, f, f));
    gl.PopMatrix();
}

void RoadEffect::Restart()
{
    roadScroll = 0.0f;
    cloudScroll = 0.0f;
    cameraClock = 0.0f;
}
