// The particle figures.
#include "effects/ParticleEffect.h"

#include "effects/Random.h"
#include "effects/TextureLookup.h"
#include "textures/Texture.h"

#include <cmath>
#include <epoxy/gl.h>

namespace {

constexpr int SwarmSize = 50;
constexpr int SpriteCount = 30;

// (rand() % 1000) * 0.001: a colour component from 0 to 0.999.
float RandomComponent(RandomGenerator& random)
{
    return static_cast<float>((random.Next() % 1000) * 0.001);
}

} // namespace

int ParticleEffect::Init()
{
    if (LookUpPictures() != 0)
        return 1;
    Restart();
    return 0;
}

int ParticleEffect::LookUpPictures()
{
    return LookUpSceneHandles(textures, SceneParticles, pictures);
}

int ParticleEffect::Update(unsigned dt)
{
    // The clock moves on whichever figure is chosen, so a change of lng.0 picks up the other
    // figure at the same clock. At dbl.2 = 0.001 a frame of 20 ms adds 0.02.
    clock = static_cast<float>(clock + static_cast<double>(dt) * params.dbl[2]);
    return 0;
}

void ParticleEffect::Render()
{
    if (params.lng[0] == ParticleFigureSwarm)
        RenderSwarm();
    else if (params.lng[0] == ParticleFigureSprites)
        RenderSprites();
}

// The centred sprite's colour.
void ParticleEffect::RenderSkipped()
{
    // Only the swarm draws random numbers while rendering; the flat sprites take all their motion
    // from the clock.
    if (params.lng[0] != ParticleFigureSwarm)
        return;
    // One draw for each colour component in RenderSwarm. The generator is shared by the effects,
    // so another count here would change every number drawn after a fast-forward.
    for (int i = 0; i < 4; ++i)
        Rand();
}

void ParticleEffect::RenderSwarm()
{
    const float c = clock;
    gl.PushMatrix();
    gl.Perspective();
    gl.EnableBlend(BlendAlpha);
    pictures[ParticleSwarmSprite]->Bind();
    // Sine of the counter as half size: negative sizes mirror the sprite,
    // and the first billboard has none at all.
    for (float i = 0.0f; i < SwarmSize; i += 1.0f) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        const float h = static_cast<float>(std::sin(static_cast<double>(i)));
        const float x = static_cast<float>(10.0 * std::sin(1.5 * i + c));
        const float y = static_cast<float>(3.0 * std::cos(1.3 * i + c));
        // The same cosine drives y and z, so z is always 10 * y + dbl.1: the billboards move in
        // one tilted plane, up to 30 either side of dbl.1.
        const float z = static_cast<float>(30.0 * std::cos(1.3 * i + c) + params.dbl[1]);
        gl.Sending("billboard", pictures[ParticleSwarmSprite]);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(x - h, y + h, z);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(x - h, y - h, z);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(x + h, y - h, z);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(x + h, y + h, z);
        glEnd();
        gl.Sent();
    }
    gl.PopMatrix();

    gl.PushMatrix();
    gl.Ortho();
    // The arguments are drawn right to left: alpha first, red last.
    const float alpha = RandomComponent(*random);
    // Separate locals fix the order of the draws. C++ leaves the order in which function arguments
    // are evaluated unspecified, so calls placed inside glColor4f could give the same numbers to
    // other components.
    const float blue = RandomComponent(*random);
    const float green = RandomComponent(*random);
    const float red = RandomComponent(*random);
    glColor4f(red, green, blue, alpha);
    gl.DrawCentred(pictures[ParticleSwarmSprite], 1.0f,
                   GLState::LeavesUnchanged(BlendAlpha, red, green, blue, alpha));
    gl.PopMatrix();
}

void ParticleEffect::RenderSprites()
{
    const float c = clock;
    gl.PushMatrix();
    gl.Ortho();
    gl.EnableBlend(BlendAlpha);
    Texture* const sprite = pictures[ParticleFlatSprite];
    sprite->Bind();
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    for (float i = 0.0f; i < SpriteCount; i += 1.0f) {
        gl.PushMatrix();
        // The centres stay between 0 and 640 on both axes. The move comes before the turn, so each
        // sprite spins about its own centre.
        glTranslatef(static_cast<float>(320.0 * std::sin(static_cast<double>(i + c)) + 320.0),
                     static_cast<float>(320.0 * std::cos(1.1 * c - 1.2 * i) + 320.0), 0.0f);
        // Speed and direction depend on the index: sprite 0 turns by -150 degrees per unit of
        // clock, sprite 5 not at all, sprite 29 by 720.
        glRotatef((i - 5.0f) * 30.0f * c, 0.0f, 0.0f, 1.0f);
        // Half the side, from -200 to 200. A negative value swaps both pairs of corners, which
        // shows the sprite turned by half a circle.
        const float s = static_cast<float>(200.0 * std::cos(0.8 * c + i));
        gl.DrawQuad({-s, -s, s, s}, sprite);
        gl.PopMatrix();
    }
    gl.PopMatrix();
}

void ParticleEffect::Restart() { clock = 0.0f; }
