// Fragment programs over GL shader objects (GLSL 1.20), in the shape of the
// shader runtime the post-processing pass was written for: programs compiled
// from source files, made current or not, and named float parameters.
// A program holds only a fragment shader; the fixed-function vertex stage
// feeds it, so gl_TexCoord[0] carries the quad's texture coordinates.
// Needs a current GL context for everything but PlatformFragmentProfile.
// Does not: keep state of its own; the caller remembers what is bound.
#pragma once

#include <string>

// The fragment profile this machine offers (GLSL 1.20); 0 when shaders are
// not to be had.
int PlatformFragmentProfile();

// Compiles and links the fragment shader in the file at path for the profile.
// Returns the program's GL name, or 0 with the reason in log (the file could
// not be read, or the compiler's or linker's own log).
unsigned PlatformLoadFragmentProgram(const char* path, int profile, std::string& log);
void PlatformDeleteProgram(unsigned program);

// 0 switches back to the fixed-function stage.
void PlatformUseProgram(unsigned program);

// The location of the named uniform, or -1 when the program has none.
int PlatformProgramParameter(unsigned program, const char* name);
// Sets a float uniform of a program whether or not it is the one in use.
void PlatformSetProgramParameter(unsigned program, int location, float value);
