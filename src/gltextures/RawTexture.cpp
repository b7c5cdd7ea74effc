// In-memory textures.
#include "gltextures/RawTexture.h"

#include <epoxy/gl.h>

// Allocates, binds and deletes one square GL texture through the inherited id. Create makes the
// storage and records the size; Load and Release just report success, so deletion waits for the
// destructor, which passes over an id of 0.
RawTexture::~RawTexture()
{
    GLuint name = id;
    if (name != 0)
        glDeleteTextures(1, &name);
}

bool RawTexture::Create(int size, int components, unsigned wrap, PictureFilter filter)
{
    const GLint sampling = filter == PictureFilterNearest ? GL_NEAREST : GL_LINEAR;
    GLuint name = 0;
    glGenTextures(1, &name);
    id = name;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    // Must be set: GL's default minifying filter wants mipmaps, and with level 0 alone the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    GLenum format = GL_RGB;
    if (components == 1)
        format = GL_ALPHA;
    else if (components == 4)
        format = GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size, size, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    width = size;
    height = size;
    return true;
}

bool RawTexture::Load(const char*) { return true; }

bool RawTexture::Release() { return true; }

void RawTexture::Bind()
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
}
