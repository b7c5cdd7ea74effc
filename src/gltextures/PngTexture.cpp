// PNG pictures: decoded by the platform's reader, uploaded here.
#include "gltextures/PngTexture.h"

#include "decoding/PlatformPng.h"

#include <cstdio>
#include <epoxy/gl.h>

// Reads a PNG into memory and uploads it to a single GL texture. The first successful load makes
// the GL name, later loads refill it, and only the destructor deletes it, so a GL context must be
// current then. Load is LoadQuietly with the failure printed.
PngTexture::~PngTexture()
{
    GLuint name = id;
    if (name != 0)
        glDeleteTextures(1, &name);
}

bool PngTexture::Load(const char* path)
{
    std::string why;
    if (!LoadQuietly(path, why))
        // It draws untextured, with no box: this line says which file and why.
        std::fprintf(stderr, "%s: %s\n", path, why.c_str());
    // True even after a failed read, so a caller that must know the outcome uses LoadQuietly.
    return true;
}

bool PngTexture::LoadQuietly(const char* path, std::string& why)
{
    PngImage image;
    // Failing here, before any GL call, leaves an earlier picture, its name and its size as they
    // were.
    if (!PlatformReadPng(path, image)) {
        why = image.error;
        return false;
    }
    why.clear();
    // Loaded again, it keeps its GL name.
    GLuint name = id;
    if (name == 0)
        glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint sampling = filter == PictureFilterNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    // Rows come without padding: an RGB picture 5 wide has 15-byte rows, which an alignment of 4
    // would read as 16, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = image.channels == 4 ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    id = name;
    width = image.width;
    height = image.height;
    depth = image.depth;
    return true;
}

// Frees nothing: the texture can still be bound afterwards.
bool PngTexture::Release() { return true; }

void PngTexture::Bind()
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
}
