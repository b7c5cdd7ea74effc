// GLSL fragment programs.
#include "display/PlatformShader.h"

#include <epoxy/gl.h>
#include <fstream>
#include <sstream>

namespace {

// Builds GL programs from GLSL fragment source files and sets their float uniforms. Loading reads
// the file, compiles a shader and links it into a program; each failure deletes the GL objects
// made so far, puts the reason in the log and returns 0. The other functions work on the program
// name that loading returned.
constexpr int ProfileGlsl120 = 1;

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating NUL in the length, so 1 means an empty log.
    if (length <= 1)
        return "no log";
    std::string log(static_cast<size_t>(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, &log[0]);
    else
        glGetShaderInfoLog(object, length, nullptr, &log[0]);
    // Cuts the string at the first NUL, since the buffer had room for the terminator.
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
        log.pop_back();
    return log;
}

} // namespace

int PlatformFragmentProfile() { return ProfileGlsl120; }

unsigned PlatformLoadFragmentProgram(const char* path, int profile, std::string& log)
{
    log.clear();
    if (profile != ProfileGlsl120) {
        log = "no fragment profile";
        return 0;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log = "cannot open the file";
        return 0;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    // epoxy gives the version as ten times major plus minor, so GL 1.4 is 14 and is refused.
    // Shader objects are core from 2.0, and the calls below need them.
    if (epoxy_gl_version() < 20) {
        log = "the GL driver offers no shader objects";
        return 0;
    }

    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* sources[] = {source.c_str()};
    const GLint lengths[] = {static_cast<GLint>(source.size())};
    glShaderSource(shader, 1, sources, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    glDeleteShader(shader); // goes with the program
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void PlatformDeleteProgram(unsigned program)
{
    if (program != 0)
        glDeleteProgram(program);
}

void PlatformUseProgram(unsigned program) { glUseProgram(program); }

int PlatformProgramParameter(unsigned program, const char* name)
{
    // A failed load's 0 gives -1 here, which PlatformSetProgramParameter ignores, so callers can
    // pass both on unchecked.
    return program == 0 ? -1 : glGetUniformLocation(program, name);
}

void PlatformSetProgramParameter(unsigned program, int location, float value)
{
    if (program == 0 || location < 0)
        return;
    // glUniform1f writes to the program in use. With program 5 in use and 3 to be set, 3 is bound
    // for the write and 5 is bound again afterwards, so the caller's binding stands.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (static_cast<GLuint>(current) != program)
        glUseProgram(program);
    glUniform1f(location, value);
    if (static_cast<GLuint>(current) != program)
        glUseProgram(static_cast<GLuint>(current));
}
