// Fragment programs by index.
#include "gl/CgShader.h"

#include "display/PlatformShader.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// The compiler's log with its places as FILE:LINE (the driver writes
// "0:12(5): error: ..."), a line each; a line without a place is put after
// the file's name.
std::string LogAtFile(const char* path, const std::string& log)
{
    // Walks the log line by line and rewrites each one that fits NUMBER:NUMBER(...): MESSAGE, so
    // an editor can jump to the place. A line that doesn't fit is kept whole behind the path, so
    // no message is lost.
    std::string text;
    const auto add = [&text](const std::string& line) { text += line + "\n"; };
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find('\n', from);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(from, end - from);
        from = end + 1;
        if (line.empty())
            continue;
        // For "0:12(5): error: x", at stops at 1 (the colon), number is 2, numberEnd 4 (the
        // bracket) and close 6, so the line becomes the path, then ":12: error: x".
        size_t at = 0;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
            ++at;
        size_t number = at + 1;
        size_t numberEnd = number;
        while (numberEnd < line.size() && std::isdigit(static_cast<unsigned char>(line[numberEnd])))
            ++numberEnd;
        const size_t close = line.find("): ", numberEnd);
        if (at > 0 && at < line.size() && line[at] == ':' && numberEnd > number &&
            numberEnd < line.size() && line[numberEnd] == '(' && close != std::string::npos)
            add(std::string(path) + ":" + line.substr(number, numberEnd - number) + ": " +
                line.substr(close + 3));
        else
            add(std::string(path) + ": " + line);
    }
    // An empty log, or one of blank lines, still has to give LastError something to show.
    if (text.empty())
        add(std::string(path) + ": the program does not compile");
    return text;
}

} // namespace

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

unsigned CgShader::Compile(const char* path, int profileIndex)
{
    std::string log;
    // A profile index that names nothing does not stop the load: 0 is handed on in its place.
    const int profile = IsProfile(profileIndex) ? profiles[profileIndex] : 0;
    const unsigned program = PlatformLoadFragmentProgram(path, profile, log);
    if (program == 0) {
        // Replaced only by a failure, so a later success leaves the older text standing.
        lastError = LogAtFile(path, log);
        std::fputs(lastError.c_str(), stderr);
    }
    return program;
}

int CgShader::LoadProgram(const char* path, int profileIndex)
{
    // Checked before compiling, so no program is made that no slot could own and delete.
    if (numPrograms == MaxPrograms)
        return -1;
    const unsigned program = Compile(path, profileIndex);
    if (program == 0)
        return -1;
    // Only a program other than 0 is stored, and the count grows after it. A failed load uses up
    // no slot: the next good one gets the index it would have had.
    programs[numPrograms] = program;
    return numPrograms++;
}

bool CgShader::ReloadProgram(int index, const char* path, int profileIndex)
{
    if (!IsProgram(index))
        return false;
    const unsigned program = Compile(path, profileIndex);
    if (program == 0)
        return false; // the one it would replace draws on
    // boundProgram holds the program itself, not its index, so it must move to the new one before
    // the old is deleted. A CgParameter fetched earlier still names the old program and has to be
    // fetched again.
    const unsigned old = programs[index];
    programs[index] = program;
    if (boundProgram == old) {
        boundProgram = program;
        if (profileEnabled)
            PlatformUseProgram(program);
    }
    PlatformDeleteProgram(old);
    return true;
}

void CgShader::EnableProfile(int index)
{
    if (!IsProfile(index))
        return;
    // One flag serves all profiles: the index is checked but not remembered. With nothing bound
    // yet, boundProgram is 0 and drawing stays fixed-function.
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
