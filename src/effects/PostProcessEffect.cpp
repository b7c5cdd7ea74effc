// The post-processing pass.
#include "effects/PostProcessEffect.h"
#include "textures/TextureManager.h"

#include "effects/Random.h"
#include "effects/TextureLookup.h"
#include "gl/GLWindow.h"
#include "textures/Texture.h"

#include <epoxy/gl.h>

namespace {

constexpr int InvertOnSyncFlag = 1;

} // namespace

int PostProcessEffect::Init()
{
    if (LookUpPictures() != 0)
        return 1;
    screenTexture.Create(CopySide, 3, GL_CLAMP, gl.pictureFilter);
    fragmentProfile = shader.AddFragmentProfile();
    // A program that fails keeps -1: while it is current, the program bound
    // before it stays in use.
    const EntryList<const char*> programFiles = DescribeScene(ScenePostProcess).files;
    for (int k = 0; k < ProgramCount; ++k)
        programIndex[k] =
            shader.LoadProgram(textures->Project().In(programFiles[k]).c_str(), fragmentProfile);
    for (int k = 0; k < ProgramCount; ++k) {
        phaseParams[k] = shader.GetParameter(programIndex[k], "phase");
        CgShader::SetParameter(phaseParams[k], 0.0f);
    }
    Restart();
    return 0;
}

bool PostProcessEffect::ReloadFile(const char* path, std::string& problems)
{
    const EntryList<const char*> programFiles = DescribeScene(ScenePostProcess).files;
    for (int k = 0; k < ProgramCount; ++k) {
        if (textures->Project().In(programFiles[k]) != path)
            continue;
        // One that never compiled takes a place of its own now.
        const bool ok = programIndex[k] < 0
                            ? (programIndex[k] = shader.LoadProgram(path, fragmentProfile)) >= 0
                            : shader.ReloadProgram(programIndex[k], path, fragmentProfile);
        if (ok) {
            phaseParams[k] = shader.GetParameter(programIndex[k], "phase");
            CgShader::SetParameter(phaseParams[k], phaseValues[k]);
        } else {
            problems += shader.LastError();
        }
        return ok;
    }
    return false;
}

int PostProcessEffect::LookUpPictures()
{
    return LookUpSceneHandles(textures, ScenePostProcess, pictures);
}

int PostProcessEffect::Update(unsigned dt)
{
    if (params.flag[ParamsSyncFlag])
        invertToggle = !invertToggle;
    if (invertToggle && params.flag[InvertOnSyncFlag]) {
        currentProgram = InvertProgram;
    } else {
        currentProgram = params.lng[0];
        if (currentProgram < 0 || currentProgram >= ProgramCount)
            currentProgram = 0;
    }
    phase = static_cast<float>(phase + dt * 0.01);
    if (currentProgram != StillWaveProgram)
        phaseValues[currentProgram] = phase;
    return 0;
}

// The grain's brightness and offset.
void PostProcessEffect::RenderSkipped()
{
    Rand();
    Rand();
}

void PostProcessEffect::Render()
{
    // The copy keeps its share of the picture at any size: 512 pixels square
    // at 800 by 600, as sharp as the rest at larger sizes.
    const int side = gl.window ? gl.window->Scaled(CopySide) : CopySide;
    screenTexture.width = side;
    screenTexture.height = side;
    gl.PushMatrix();
    gl.Ortho();
    gl.EnableBlend(BlendAlpha);
    // The previous frame's copy over this one: the trail.
    const float trail = static_cast<float>(params.dbl[0]);
    glColor4f(1.0f, 1.0f, 1.0f, trail);
    gl.DrawFullScreen(&screenTexture,
                      GLState::LeavesUnchanged(BlendAlpha, 1.0f, 1.0f, 1.0f, trail));
    gl.CopyToTexture(&screenTexture, GL_RGB);
    gl.SetViewport(0, 0);
    // White under the pass, which covers every pixel of the picture opaquely
    // (blending off, its depth nearer than the cleared one): only the depth
    // needs clearing.
    gl.ClearDepth(1.0f, 1.0f, 1.0f);
    gl.DisableBlend();

    // The parameter keeps its value from frame to frame; only the current
    // program's needs to be brought up to date, and only when it is drawn.
    CgShader::SetParameter(phaseParams[currentProgram], phaseValues[currentProgram]);
    shader.EnableProfile(fragmentProfile);
    shader.BindProgram(programIndex[currentProgram]);
    gl.DrawFullScreen(&screenTexture);
    shader.DisableProfile(fragmentProfile);

    gl.EnableBlend(BlendAdd);
    const float b = static_cast<float>((Rand() % 50) * 0.001 + 0.05);
    glColor4f(b, b, b, 1.0f);
    const float o = static_cast<float>((Rand() % 1000) * 0.001);
    gl.DrawFullScreenShifted(pictures[PostProcessGrain], o, o, -2.0f * o);
    gl.PopMatrix();
}

void PostProcessEffect::Restart()
{
    phase = 0.0f;
    for (float& value : phaseValues)
        value = 0.0f;
    currentProgram = 0;
    invertToggle = false;
}
