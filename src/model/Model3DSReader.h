// Walks the chunk tree of a 3DS file held in memory and fills a Model3DS:
// materials (registering their map files), then objects and their meshes.
// Every read is bounded by its chunk, which lies inside its parent and the
// buffer; nothing is allocated before its count has been checked against
// the bytes that would have to hold it. Does not normalise the normals or
// make the colour textures (Model3DS does, after the walk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Model3DS;
struct Material3DS;
struct Object3DS;
struct FaceGroup;

class Model3DSReader {
public:
    Model3DSReader(Model3DS& model, const unsigned char* data, size_t size);

    void Read();

private:
    // A sub-chunk: its id, where its data starts, and its end (header plus length).
    struct Chunk {
        std::uint16_t id;
        size_t data;
        size_t end;
    };

    template <typename Visit> void Walk(size_t from, size_t end, Visit&& visit) const;
    std::uint16_t U16(size_t at) const;
    std::uint32_t U32(size_t at) const;
    float F32(size_t at) const;
    size_t ReadName(size_t at, size_t end, char (&name)[80]) const;

    void ReadMaterial(Material3DS& material, const Chunk& chunk);
    void ReadColor(Material3DS& material, const Chunk& chunk) const;
    void ReadMap(Material3DS& material, const Chunk& chunk);
    void ReadObject(Object3DS& object, const Chunk& chunk);
    void ReadMesh(Object3DS& object, const Chunk& chunk);
    void ReadVertices(Object3DS& object, const Chunk& chunk);
    void ReadTexCoords(Object3DS& object, const Chunk& chunk);
    void ReadFaces(Object3DS& object, const Chunk& chunk);
    void ReadGroup(FaceGroup& group, const Chunk& chunk, const Object3DS& object,
                   const std::vector<std::int32_t>& storedFace) const;
    std::int32_t FindMaterial(const char* name) const;

    Model3DS& model;
    const unsigned char* data;
    size_t size;
    // Where a walk stopped at a length it could not trust, each place once
    // (the editor chunks are walked three times).
    mutable std::vector<size_t> skippedAt;
    // Lists whose count runs past their chunk's data, by where the chunk's
    // data starts.
    mutable std::vector<size_t> skippedListsAt;
    void SkipList(size_t at) const;
};
