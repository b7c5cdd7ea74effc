// Scene 5, the last of every frame: copies what scenes 0 to 4 drew into a
// 512 by 512 texture (with a fading trail of earlier frames laid over it,
// opacity dbl.0), redraws it over the whole window through one of six
// fragment programs (lng.0; on sync pulses an inverting program may take
// turns with it, bool.1), and adds film grain.
// The programs are compiled once in Init; Update only chooses and counts,
// and Render hands the chosen program its phase.
// Does not: compile programs after Init, or draw when its run flag is off
// (the picture then stays as scenes 0 to 4 left it).
#pragma once

#include "effects/Effect.h"
#include "gl/CgShader.h"
#include "gltextures/RawTexture.h"
#include "script/SceneDescription.h"

class Texture;

class PostProcessEffect : public Effect {
public:
    static constexpr int ProgramCount = ProgramFileCount;
    static constexpr int InvertProgram = 3;
    static constexpr int StillWaveProgram = 2; // its phase stays at 0
    static constexpr int CopySide = 512;

    PostProcessEffect() = default;
    virtual ~PostProcessEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override;
    int Update(unsigned dt) override;
    void Restart() override;
    void RenderSkipped() override;
    bool ReloadFile(const char* path, std::string& problems) override;
    int LookUpPictures() override;

    RawTexture screenTexture;
    CgShader shader;
    int fragmentProfile = -1;
    int programIndex[ProgramCount] = {-1, -1, -1, -1, -1, -1};
    int currentProgram = 0;
    CgParameter phaseParams[ProgramCount];
    // The value each program's phase parameter holds: only the current
    // program's moves, and never program 2's.
    float phaseValues[ProgramCount] = {};
    float phase = 0.0f;
    Texture* pictures[PostProcessHandleCount] = {}; // by PostProcessHandle
    bool invertToggle = false;
};
