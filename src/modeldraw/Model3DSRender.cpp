// Drawing a loaded 3DS model with vertex arrays: one array setup per object,
// one indexed draw per face group, from the model's buffer objects when it
// has them, else from its own arrays. Everything was laid out at load time;
// this allocates nothing and touches no file. Leaves the client arrays
// enabled (nothing else uses them) and no buffer bound.
#include "model/Model3DS.h"

#include "textures/Texture.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <vector>

void Model3DS::UploadBuffers()
{
    if (objects.empty() || buffers.Filled())
        return;
    std::vector<float> vertexData;
    std::vector<std::uint16_t> indexData;
    const auto append = [&vertexData](const std::vector<float>& array) {
        const size_t offset = vertexData.size() * sizeof(float);
        vertexData.insert(vertexData.end(), array.begin(), array.end());
        return offset;
    };
    for (Object3DS& object : objects) {
        object.vertexOffset = append(object.vertices);
        object.normalOffset = append(object.normals);
        object.texCoordOffset = append(object.texCoords);
        for (FaceGroup& group : object.groups) {
            group.indexOffset = indexData.size() * sizeof(std::uint16_t);
            indexData.insert(indexData.end(), group.indices.begin(), group.indices.end());
        }
    }
    buffers.Fill(vertexData, indexData); // without a context, Render uses the arrays
}

void Model3DS::Render()
{
    if (!visible)
        return;
    glPushMatrix();
    if (polygonModeEnabled) {
        glPolygonMode(GL_FRONT, frontPolygonMode);
        glPolygonMode(GL_BACK, backPolygonMode);
    }
    glTranslatef(position[0], position[1], position[2]);
    glRotatef(rotation[0], 1.0f, 0.0f, 0.0f);
    glRotatef(rotation[1], 0.0f, 1.0f, 0.0f);
    glRotatef(rotation[2], 0.0f, 0.0f, 1.0f);
    glScalef(scale, scale, scale);

    // With buffers bound, the array "pointers" are offsets into them.
    const bool fromBuffers = buffers.Filled();
    if (fromBuffers)
        buffers.Bind();
    const auto at = [fromBuffers](const void* array, size_t offset) {
        return fromBuffers ? reinterpret_cast<const void*>(offset) : array;
    };
    for (const Object3DS& object : objects) {
        if (object.hasTexCoords)
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (useNormals)
            glEnableClientState(GL_NORMAL_ARRAY);
        else
            glDisableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        if (object.hasTexCoords)
            glTexCoordPointer(2, GL_FLOAT, 0, at(object.texCoords.data(), object.texCoordOffset));
        if (useNormals)
            glNormalPointer(GL_FLOAT, 0, at(object.normals.data(), object.normalOffset));
        glVertexPointer(3, GL_FLOAT, 0, at(object.vertices.data(), object.vertexOffset));

        for (const FaceGroup& group : object.groups) {
            if (useMaterials && group.material >= 0) {
                Texture* texture = materials[static_cast<size_t>(group.material)].texture;
                if (texture)
                    texture->Bind();
            }
            glDrawElements(GL_TRIANGLES, group.indexCount, GL_UNSIGNED_SHORT,
                           at(group.indices.data(), group.indexOffset));
        }

        if (!showNormals)
            continue;
        // Lighting is off everywhere in this system; it is still put back as
        // found, as the lines must be drawn unlit.
        const GLboolean lit = useNormals ? glIsEnabled(GL_LIGHTING) : GL_FALSE;
        for (size_t i = 0; i + 2 < object.vertices.size(); i += 3) {
            const float* v = &object.vertices[i];
            const float* n = &object.normals[i];
            glDisable(GL_TEXTURE_2D);
            if (useNormals)
                glDisable(GL_LIGHTING);
            glColor3f(0.0f, 0.0f, 1.0f);
            glBegin(GL_LINES);
            glVertex3f(v[0], v[1], v[2]);
            glVertex3f(v[0] + n[0], v[1] + n[1], v[2] + n[2]);
            glEnd();
            glColor3f(1.0f, 1.0f, 1.0f);
            if (useNormals && lit)
                glEnable(GL_LIGHTING);
        }
    }
    if (fromBuffers)
        ModelBuffers::Unbind();
    glPopMatrix();
}
