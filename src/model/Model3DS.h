// One triangle model read from a 3DS file, laid out for GL vertex arrays:
// positions (file z up becomes model y up), unit vertex normals computed at
// load time, texture coordinates, and each object's faces grouped by material.
// Owns its arrays; borrows the texture registry, which receives one texture
// per material (its map file, or a 2 by 2 texture of its diffuse colour).
// Reading needs no GL context and links no GL; UploadBuffers and Render (in
// modeldraw/Model3DSRender.cpp) do. Uploaded with a context current after
// the load, the arrays go into GL buffer objects once (ModelBuffers), and
// Render draws from those; without, it draws from the arrays.
//
// Any bytes are safe to load. A chunk whose length is under 6 or reaches past
// its parent (the file, for the top chunk) ends its parent's walk, so a
// truncated file loads nothing. A list whose count does not fit in its chunk
// is skipped whole. Faces naming a vertex past the vertex list, and group
// entries naming a face past the face list (or a face so dropped), are
// dropped. Several editor chunks in the top chunk are read as one: all their
// materials first, then all their objects, each list in file order.
#pragma once

#include "model/ModelBuffers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Texture;
class TextureManager;

struct FaceGroup {
    std::vector<std::uint16_t> indices; // 3 per face, for glDrawElements
    std::int32_t indexCount = 0;
    std::int32_t material = -1; // index into Model3DS::materials; -1 for none
    size_t indexOffset = 0;     // bytes into the model's index buffer
};

struct Object3DS {
    char name[80] = {};
    std::vector<float> vertices;      // x, y, z per vertex
    std::vector<float> normals;       // x, y, z per vertex; unit, or zero for a vertex in no face
    std::vector<float> texCoords;     // u, v per vertex when hasTexCoords
    std::vector<std::uint16_t> faces; // 3 per face, in file order
    std::int32_t faceIndexCount = 0;
    std::int32_t groupCount = 0;
    std::int32_t vertexCount = 0;
    bool hasTexCoords = false;
    std::vector<FaceGroup> groups;
    // Bytes into the model's vertex buffer, where its arrays start.
    size_t vertexOffset = 0;
    size_t normalOffset = 0;
    size_t texCoordOffset = 0;
};

struct Material3DS {
    char name[80] = {};
    Texture* texture = nullptr; // borrowed from the registry
    char textureName[80] = {};  // what the registry knows it by
    bool hasTexture = false;    // set also when a map's extension named no texture kind
    unsigned char color[3] = {};
};

class Model3DS {
public:
    Model3DS() = default;
    ~Model3DS() = default;
    Model3DS(const Model3DS&) = delete;
    Model3DS& operator=(const Model3DS&) = delete;

    // Each material's texture looked up again by its name: a texture the
    // registry was given anew under that name replaces the one held.
    void LookUpTextures();

    // A file that cannot be opened leaves the model empty. Load once per model,
    // or Clear first.
    // path is in the registry's project (its map pictures too); without a
    // registry, it is the file to open.
    void Load(const char* path, TextureManager* registry);
    // The same from bytes in memory; texture maps are looked for in
    // `modelDirectory` (which ends with its separator, or is empty).
    void LoadFromMemory(const unsigned char* data, size_t size, const char* modelDirectory,
                        TextureManager* registry);
    // Forgets what was read (and gives its buffers back, GL context current)
    // for another Load; placement and the flags stay.
    void Clear();
    // Once loaded, puts the arrays into GL buffer objects, when a context is
    // current (else nothing happens). Once per model.
    void UploadBuffers();
    // Needs the GL context current; allocates nothing.
    void Render();

    // Text of `path` between its first run of double quotes, or all of it.
    static std::string Unquote(const char* path);
    // Everything up to and including the last '/' or '\'; empty without one.
    static std::string DirectoryOf(const std::string& path);

    bool polygonModeEnabled = true;
    unsigned frontPolygonMode = 0x1B02u; // GL_FILL
    unsigned backPolygonMode = 0x1B02u;  // GL_FILL
    std::int32_t useMaterials = 0;
    std::string directory;
    std::int32_t objectCount = 0;
    std::int32_t materialCount = 0;
    bool showNormals = false;
    std::vector<Material3DS> materials;
    std::vector<Object3DS> objects;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f}; // degrees about x, then y, then z
    float scale = 1.0f;
    bool useNormals = true;
    bool visible = true;
    TextureManager* textures = nullptr;
    // What the last load passed over: chunks whose length runs past their
    // parent (or is shorter than a header), with the rest of their parent
    // after them, and where the first of them starts. Zero for a whole file.
    int skippedChunks = 0;
    size_t firstSkippedAt = 0;
    // And lists (vertices, mapping, faces, a face group) whose count runs
    // past their chunk's data, left out whole; where the first one's data
    // starts.
    int skippedLists = 0;
    size_t firstSkippedListAt = 0;
    // What the last load passed over and what it read, for a warning ("1
    // list skipped: ...; read 1 object, 3 vertices, 1 face"); empty for a
    // whole file or a file that gave nothing.
    std::string PartialReadText() const;

private:
    void Parse(const unsigned char* data, size_t size);
    void NormaliseNormals();
    void CreateColorTextures();

    ModelBuffers buffers;
};
