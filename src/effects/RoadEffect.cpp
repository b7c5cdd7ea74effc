// The night road.
#include "effects/RoadEffect.h"

#include "effects/Random.h"
#include "effects/TextureLookup.h"
#include "textures/Texture.h"

#include <cmath>
#include <epoxy/gl.h>
// GLU after epoxy, which stands in for the GL header GLU would include.
#include <GL/glu.h>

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

// The road strip: from brightness a at the near end to nothing at the far end.
void RoadEffect::DrawStrip(float a, float r, bool unchanged)
{
    gl.Sending("road", pictures[RoadStrip], unchanged);
    glBegin(GL_QUADS);
    glColor4f(a, a, a, a);
    glTexCoord2f(r, 0.0f);
    glVertex3f(-2.0f, 0.0f, -10.0f);
    glTexCoord2f(r, 1.0f);
    glVertex3f(2.0f, 0.0f, -10.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glTexCoord2f(1.0f + r, 1.0f);
    glVertex3f(2.0f, 0.0f, 10.0f);
    glTexCoord2f(1.0f + r, 0.0f);
    glVertex3f(-2.0f, 0.0f, 10.0f);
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
    // At no brightness the sheets and the road fade from nothing to nothing:
    // left out, with the colour and texture coordinate their last corner
    // would leave.
    const bool cloudsUnchanged = GLState::LeavesUnchanged(BlendAdd, a, a, a, a);
    if (params.flag[1] && gl.LeaveOut(cloudsUnchanged)) {
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        glTexCoord2f(1.0f + 2.5f * w, 0.0f);
        gl.LeftOut("cloud sheets", pictures[RoadClouds]);
    } else if (params.flag[1]) {
        for (float j = 0.0f; j < 3.0f; j += 1.0f) {
            const float s = (0.5f + j) * w;
            gl.Sending("cloud sheet", pictures[RoadClouds], cloudsUnchanged);
            glBegin(GL_QUADS);
            glColor4f(a, a, a, a);
            glTexCoord2f(s, 0.0f);
            glVertex3f(-40.0f, 10.0f - j, -10.0f);
            glTexCoord2f(s, 1.0f);
            glVertex3f(40.0f, 10.0f - j, -10.0f);
            glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
            glTexCoord2f(1.0f + s, 1.0f);
            glVertex3f(40.0f, 0.0f, 100.0f);
            glTexCoord2f(1.0f + s, 0.0f);
            glVertex3f(-40.0f, 0.0f, 100.0f);
            glEnd();
            gl.Sent();
        }
    }
    gl.EnableBlend(BlendAlpha);
    pictures[RoadStrip]->Bind();
    const bool roadUnchanged = GLState::LeavesUnchanged(BlendAlpha, a, a, a, a);
    if (gl.LeaveOut(roadUnchanged)) {
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        glTexCoord2f(1.0f + r, 0.0f);
        gl.LeftOut("road", pictures[RoadStrip]);
    } else {
        DrawStrip(a, r, roadUnchanged);
    }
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
