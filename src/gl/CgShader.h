// The fragment-program wrapper of the post-processing pass: up to 16
// profiles and 16 programs, addressed by their index in load order. An
// index that names nothing (-1 from a failed load, or one at or above the
// count) is ignored by every operation, and a parameter of such a program
// is a null parameter that takes values into nowhere.
// Binding outlives the profile: while the profile is disabled, the program
// bound last stays bound, and enabling the profile brings it back; binding
// an index that names nothing leaves it in use. Programs are deleted with
// the wrapper, which must happen while the GL context is current.
// Does not: compile anything itself (the platform layer does), or report a
// program that fails beyond its message on stderr.
#pragma once

#include <string>

struct CgParameter {
    unsigned program = 0; // 0: the null parameter
    int location = -1;
};

class CgShader {
public:
    static constexpr int MaxProfiles = 16;
    static constexpr int MaxPrograms = 16;

    CgShader() = default;
    virtual ~CgShader();
    CgShader(const CgShader&) = delete;
    CgShader& operator=(const CgShader&) = delete;

    // The machine's latest fragment profile, at the next index; -1 when full.
    int AddFragmentProfile();
    // Compiles the program at path (entry "main") for a profile. -1 when the
    // table is full, the file is missing, or the source does not compile or
    // link; the compiler's log then goes to stderr, each message at its place
    // as FILE:LINE: MESSAGE.
    int LoadProgram(const char* path, int profileIndex);
    // Compiles the program at path again in place of program index (bound
    // still, if it was). False, with the log as LoadProgram gives it, when it
    // does not compile: the program it would replace stays.
    bool ReloadProgram(int index, const char* path, int profileIndex);
    // What the last load that failed printed, FILE:LINE: MESSAGE lines.
    const std::string& LastError() const { return lastError; }
    void EnableProfile(int index);
    void DisableProfile(int index);
    void BindProgram(int index);
    CgParameter GetParameter(int index, const char* name) const;
    static void SetParameter(CgParameter parameter, float value);

    int numProfiles = 0;
    int numPrograms = 0;

private:
    bool IsProgram(int index) const { return index >= 0 && index < numPrograms; }
    bool IsProfile(int index) const { return index >= 0 && index < numProfiles; }
    // The program at path for a profile, or 0 with its log printed and kept
    // in lastError.
    unsigned Compile(const char* path, int profileIndex);

    unsigned programs[MaxPrograms] = {};
    int profiles[MaxProfiles] = {};
    unsigned boundProgram = 0;
    std::string lastError;
    bool profileEnabled = false;
};
