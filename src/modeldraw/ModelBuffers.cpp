// GL buffer objects for a model's arrays, filled once.
#include "model/ModelBuffers.h"

#include "display/PlatformContext.h"

#include <cassert>
#include <epoxy/gl.h>

namespace {

// Keeps a model's vertex and index data in two GL buffers. Fill creates them, once and with a
// context current; after that, Bind makes them the source of array pointers and indices until
// Unbind.
void DeleteBuffers(unsigned vertexBuffer, unsigned indexBuffer)
{
    const GLuint names[2] = {vertexBuffer, indexBuffer};
    glDeleteBuffers(2, names);
}

} // namespace

bool ModelBuffers::Fill(const std::vector<float>& vertexData,
                        const std::vector<std::uint16_t>& indexData)
{
    assert(vertexBuffer == 0 && "ModelBuffers are filled once: make new ones for another model");
    // Tested before anything is changed, so after this false Fill can be called again once there
    // is a context.
    if (!PlatformHasCurrentContext())
        return false;
    GLuint names[2] = {};
    glGenBuffers(2, names);
    vertexBuffer = names[0];
    indexBuffer = names[1];
    release = DeleteBuffers;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size() * sizeof(float)),
                 vertexData.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexData.size() * sizeof(std::uint16_t)),
                 indexData.data(), GL_STATIC_DRAW);
    // A buffer left bound would make later draws from client arrays take their pointers as offsets
    // into it.
    Unbind();
    return true;
}

void ModelBuffers::Bind() const
{
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

void ModelBuffers::Unbind()
{
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
