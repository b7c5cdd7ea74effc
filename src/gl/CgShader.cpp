// Fragment programs by index.
#include "gl/CgShader.h"

#include "display/PlatformShader.h"

#include <cstdio>

CgShader::~CgShader()
{
    for (int i = 0; i < numPrograms; ++i)
        PlatformDeleteProgram(programs[i]);
}

int CgShader::AddFragmentProfile()
{
    if (numProfiles == MaxProfiles)
        return -1;
    profiles[numProfiles] = PlatformFragmentProfile();
    return numProfiles++;
}

int CgShader::LoadProgram(const char* path, int profileIndex)
{
    if (numPrograms == MaxPrograms)
        return -1;
    std::string log;
    const int profile = IsProfile(profileIndex) ? profiles[profileIndex] : 0;
    const unsigned program = PlatformLoadFragmentProgram(path, profile, log);
    if (program == 0) {
        std::fprintf(stderr, "%s: %s\n", path, log.c_str());
        return -1;
    }
    programs[numPrograms] = program;
    return numPrograms++;
}

void CgShader::EnableProfile(int index)
{
    if (!IsProfile(index))
        return;
    profileEnabled = true;
    PlatformUseProgram(boundProgram);
}

void CgShader::DisableProfile(int index)
{
    if (!IsProfile(index))
        return;
    profileEnabled = false;
    PlatformUseProgram(0);
}

void CgShader::BindProgram(int index)
{
    if (!IsProgram(index))
        return;
    boundProgram = programs[index];
    if (profileEnabled)
        PlatformUseProgram(boundProgram);
}

CgParameter CgShader::GetParameter(int index, const char* name) const
{
    if (!IsProgram(index))
        return {};
    return {programs[index], PlatformProgramParameter(programs[index], name)};
}

void CgShader::SetParameter(CgParameter parameter, float value)
{
    PlatformSetProgramParameter(parameter.program, parameter.location, value);
}
