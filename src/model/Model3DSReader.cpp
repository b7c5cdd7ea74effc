// The 3DS chunk walker. Offsets are checked by subtraction from a bound that
// is never below them, so no sum can wrap whatever a length or count says.
#include "model/Model3DSReader.h"

#include <cstdio>

#include "model/Model3DS.h"
#include "textures/TextureManager.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Turns the bytes of a 3DS file into a model's materials, objects, faces and face groups. Read
// bounds the top chunk, gathers its editor chunks, then goes over them to count, to read materials
// and to read objects. Walk drives every level: it hands each sub-chunk to a callback, which picks
// the ids it knows and passes over the rest. Within a mesh, vertices come before faces and faces
// before groups, since each step indexes what the one before stored. Places given up on collect in
// two lists that Read sums up at the end.
enum ChunkId : std::uint16_t {
    ChunkEditor = 0x3D3D,
    ChunkMaterial = 0xAFFF,
    ChunkMaterialName = 0xA000,
    ChunkDiffuse = 0xA020,
    ChunkColorFloat = 0x0010,
    ChunkColorByte = 0x0011,
    ChunkColorByteGamma = 0x0012,
    ChunkColorFloatGamma = 0x0013,
    ChunkTextureMap = 0xA200,
    ChunkMapFile = 0xA300,
    ChunkObject = 0x4000,
    ChunkMesh = 0x4100,
    ChunkVertices = 0x4110,
    ChunkFaces = 0x4120,
    ChunkFaceGroup = 0x4130,
    ChunkTexCoords = 0x4140,
};

// A chunk starts with a two-byte id and a four-byte length, and that length counts these six bytes
// too.
constexpr size_t HeaderSize = 6;

unsigned char ColorByte(float channel)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127, while 1.0 gives exactly
    // 255.
    const float value = channel * 255.0f;
    // Out of range (and NaN) would be undefined as a conversion; clamp instead.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<unsigned char>(value);
}

// Adds the face's unnormalised normal (twice its area long) to its corners,
// so that large faces weigh more in a vertex's normal.
void AddFaceNormal(Object3DS& object, unsigned a, unsigned b, unsigned c)
{
    const float* va = &object.vertices[a * 3];
    const float* vb = &object.vertices[b * 3];
    const float* vc = &object.vertices[c * 3];
    const float e1[3] = {vb[0] - va[0], vb[1] - va[1], vb[2] - va[2]};
    const float e2[3] = {vc[0] - va[0], vc[1] - va[1], vc[2] - va[2]};
    // Cross product of the two edges leaving a, so the corner order decides which way it points:
    // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A face with a repeated corner adds zero. The sums
    // stay unnormalised here; Model3DS scales them after the read.
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                        e1[0] * e2[1] - e1[1] * e2[0]};
    for (unsigned corner : {a, b, c})
        for (int k = 0; k < 3; ++k)
            object.normals[corner * 3 + k] += n[k];
}

} // namespace

// Only the reference and the pointer are kept, so the model and the bytes must outlive the reader.
// A null pointer has to come with size 0, which Read turns away before touching a byte.
Model3DSReader::Model3DSReader(Model3DS& model, const unsigned char* data, size_t size)
    : model(model), data(data), size(size)
{
}

std::uint16_t Model3DSReader::U16(size_t at) const
{
    // Low byte first, whatever the machine's own order: bytes 10 41 (hex) give 0x4110. There is no
    // bounds check here; the caller must already know that both bytes lie inside its chunk.
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

std::uint32_t Model3DSReader::U32(size_t at) const
{
    return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
}

float Model3DSReader::F32(size_t at) const
{
    const std::uint32_t bits = U32(at);
    float value;
    // Copying the bits avoids reading an integer through a float pointer, which the aliasing rules
    // forbid, and works at any offset in the file.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename Visit> void Model3DSReader::Walk(size_t from, size_t end, Visit&& visit) const
{
    // Visits the chunks between from and end in order. A chunk at 10 with length 20 has its data
    // from 16 to 30, and the next one starts at 30. Fewer than six bytes left over end the walk
    // without being recorded as skipped.
    size_t at = from;
    while (at < end && end - at >= HeaderSize) {
        const std::uint32_t length = U32(at + 2);
        // Beyond such a length nothing in this container can be trusted.
        if (length < HeaderSize || length > end - at) {
            // Several callers walk the same range more than once, a first time to count and again
            // to read, so a bad place is met repeatedly but must be counted once.
            if (std::find(skippedAt.begin(), skippedAt.end(), at) == skippedAt.end())
                skippedAt.push_back(at);
            return;
        }
        visit(Chunk{U16(at), at + HeaderSize, at + length});
        // The length is at least 6 here, so every turn moves forward and the loop ends.
        at += length;
    }
}

// Keeps at most 79 characters but consumes the whole string, so that what
// follows a long name is still found.
size_t Model3DSReader::ReadName(size_t at, size_t end, char (&name)[80]) const
{
    std::memset(name, 0, sizeof name);
    size_t kept = 0;
    while (at < end) {
        const char c = static_cast<char>(data[at++]);
        if (c == '\0')
            break;
        if (kept < sizeof name - 1)
            name[kept++] = c;
    }
    // Just past the terminator, or end when there was none; never beyond end, so callers can
    // subtract it from end.
    return at;
}

void Model3DSReader::Read()
{
    model.objects.clear();
    model.materials.clear();
    skippedAt.clear();
    skippedListsAt.clear();
    model.skippedChunks = 0;
    model.firstSkippedAt = 0;
    model.skippedLists = 0;
    model.firstSkippedListAt = 0;
    if (size < HeaderSize)
        return;
    // The top chunk's length sits at offset 2, after its id. Only the length is checked; one that
    // does not fit the buffer leaves both lists empty.
    const size_t topEnd = U32(2);
    if (topEnd < HeaderSize || topEnd > size)
        return;

    std::vector<Chunk> editors;
    Walk(HeaderSize, topEnd, [&](const Chunk& chunk) {
        if (chunk.id == ChunkEditor)
            editors.push_back(chunk);
    });

    // Count first, then all materials, then all objects: a face group finds
    // its material by name wherever the material stands in the file.
    size_t objectTotal = 0;
    size_t materialTotal = 0;
    for (const Chunk& editor : editors)
        Walk(editor.data, editor.end, [&](const Chunk& chunk) {
            objectTotal += chunk.id == ChunkObject;
            materialTotal += chunk.id == ChunkMaterial;
        });
    // Sized once from the count. The later passes walk the same chunks with the same id tests, so
    // next stays below these sizes, and the references handed to ReadMaterial and ReadObject stay
    // valid because neither vector grows meanwhile.
    model.objects.resize(objectTotal);
    model.materials.resize(materialTotal);
    model.objectCount = static_cast<std::int32_t>(objectTotal);
    model.materialCount = static_cast<std::int32_t>(materialTotal);

    size_t next = 0;
    for (const Chunk& editor : editors)
        Walk(editor.data, editor.end, [&](const Chunk& chunk) {
            if (chunk.id == ChunkMaterial)
                ReadMaterial(model.materials[next++], chunk);
        });
    next = 0;
    for (const Chunk& editor : editors)
        Walk(editor.data, editor.end, [&](const Chunk& chunk) {
            if (chunk.id == ChunkObject)
                ReadObject(model.objects[next++], chunk);
        });
    model.skippedChunks = static_cast<int>(skippedAt.size());
    // Places are recorded in reading order, not file order: a bad length inside a material at 900
    // is met before one inside an object at 300. The minimum reports 300.
    if (!skippedAt.empty())
        model.firstSkippedAt = *std::min_element(skippedAt.begin(), skippedAt.end());
    model.skippedLists = static_cast<int>(skippedListsAt.size());
    if (!skippedListsAt.empty())
        model.firstSkippedListAt = *std::min_element(skippedListsAt.begin(), skippedListsAt.end());
}

void Model3DSReader::SkipList(size_t at) const
{
    if (std::find(skippedListsAt.begin(), skippedListsAt.end(), at) == skippedListsAt.end())
        skippedListsAt.push_back(at);
}

void Model3DSReader::ReadMaterial(Material3DS& material, const Chunk& chunk)
{
    Walk(chunk.data, chunk.end, [&](const Chunk& sub) {
        if (sub.id == ChunkMaterialName)
            ReadName(sub.data, sub.end, material.name);
        else if (sub.id == ChunkDiffuse)
            ReadColor(material, sub);
        else if (sub.id == ChunkTextureMap)
            ReadMap(material, sub);
    });
}

void Model3DSReader::ReadColor(Material3DS& material, const Chunk& chunk) const
{
    // The length tests make sure three floats (12 bytes) or three bytes are there; a shorter chunk
    // leaves the colour as it was. When a material gives several colours, the last one in the file
    // wins.
    Walk(chunk.data, chunk.end, [&](const Chunk& sub) {
        const size_t left = sub.end - sub.data;
        if ((sub.id == ChunkColorFloat || sub.id == ChunkColorFloatGamma) && left >= 12) {
            for (int k = 0; k < 3; ++k)
                material.color[k] = ColorByte(F32(sub.data + 4 * k));
        } else if ((sub.id == ChunkColorByte || sub.id == ChunkColorByteGamma) && left >= 3) {
            for (int k = 0; k < 3; ++k)
                material.color[k] = data[sub.data + k];
        }
    });
}

void Model3DSReader::ReadMap(Material3DS& material, const Chunk& chunk)
{
    // Without a registry the map is ignored. Otherwise setting hasTexture keeps
    // CreateColorTextures from putting a plain colour in the map's place; a later map file in the
    // same material replaces an earlier one.
    Walk(chunk.data, chunk.end, [&](const Chunk& sub) {
        if (sub.id != ChunkMapFile || !model.textures)
            return;
        char file[80];
        ReadName(sub.data, sub.end, file);
        // Registered under the name the model stores, read from beside the model.
        const std::string path = model.directory + file;
        model.textures->LoadTexture(file, path.c_str());
        material.texture = model.textures->Get(file);
        std::snprintf(material.textureName, sizeof material.textureName, "%s", file);
        material.hasTexture = true;
    });
}

void Model3DSReader::ReadObject(Object3DS& object, const Chunk& chunk)
{
    // An object's sub-chunks have no fixed start: they follow its name, so the walk begins where
    // ReadName stopped.
    const size_t afterName = ReadName(chunk.data, chunk.end, object.name);
    Walk(afterName, chunk.end, [&](const Chunk& sub) {
        if (sub.id == ChunkMesh)
            ReadMesh(object, sub);
    });
}

// Needs two walks because ReadFaces checks indices against vertexCount and adds to the normals,
// both set up by ReadVertices. The last step cuts or pads the mapping: 3 pairs for 4 vertices grow
// from 6 floats to 8, the new ones zero.
void Model3DSReader::ReadMesh(Object3DS& object, const Chunk& chunk)
{
    // Positions first, wherever the face list stands, so faces can use them.
    Walk(chunk.data, chunk.end, [&](const Chunk& sub) {
        if (sub.id == ChunkVertices)
            ReadVertices(object, sub);
        else if (sub.id == ChunkTexCoords)
            ReadTexCoords(object, sub);
    });
    Walk(chunk.data, chunk.end, [&](const Chunk& sub) {
        if (sub.id == ChunkFaces)
            ReadFaces(object, sub);
    });
    // The renderer reads one coordinate pair per vertex, whatever count the
    // mapping chunk gave.
    if (object.hasTexCoords)
        object.texCoords.resize(static_cast<size_t>(object.vertexCount) * 2, 0.0f);
}

void Model3DSReader::ReadVertices(Object3DS& object, const Chunk& chunk)
{
    const size_t left = chunk.end - chunk.data;
    if (left < 2)
        return;
    const size_t count = U16(chunk.data);
    // Dividing the room instead of multiplying the count: 26 bytes leave 24 after the count, room
    // for 2 vertices of 12 bytes, so a count of 2 passes and 3 is skipped.
    if ((left - 2) / 12 < count)
        return SkipList(chunk.data);
    object.vertices.assign(count * 3, 0.0f);
    // Zeroed because AddFaceNormal only ever adds to them.
    object.normals.assign(count * 3, 0.0f);
    object.vertexCount = static_cast<std::int32_t>(count);
    // Faces read earlier (another mesh of this object) name other vertices.
    object.faces.clear();
    object.faceIndexCount = 0;
    object.groups.clear();
    object.groupCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = chunk.data + 2 + i * 12;
        // The file's z axis (up) is the model's y axis.
        object.vertices[i * 3] = F32(at);
        // File point (1, 2, 3) becomes (1, 3, -2). The minus sign makes this a rotation rather
        // than a mirroring, so faces keep their winding.
        object.vertices[i * 3 + 1] = F32(at + 8);
        object.vertices[i * 3 + 2] = -F32(at + 4);
    }
}

void Model3DSReader::ReadTexCoords(Object3DS& object, const Chunk& chunk)
{
    const size_t left = chunk.end - chunk.data;
    if (left < 2)
        return;
    const size_t count = U16(chunk.data);
    if ((left - 2) / 8 < count)
        return SkipList(chunk.data);
    object.texCoords.assign(count * 2, 0.0f);
    for (size_t i = 0; i < count * 2; ++i)
        object.texCoords[i] = F32(chunk.data + 2 + i * 4);
    object.hasTexCoords = true;
}

void Model3DSReader::ReadFaces(Object3DS& object, const Chunk& chunk)
{
    const size_t left = chunk.end - chunk.data;
    if (left < 2)
        return;
    const size_t count = U16(chunk.data);
    if ((left - 2) / 8 < count)
        return SkipList(chunk.data);
    const auto vertexCount = static_cast<unsigned>(object.vertexCount);
    // Where each of the file's faces went in `faces`; -1 for a dropped face.
    std::vector<std::int32_t> storedFace(count, -1);
    object.faces.clear();
    object.faces.reserve(count * 3);
    for (size_t f = 0; f < count; ++f) {
        const size_t at = chunk.data + 2 + f * 8;
        const unsigned a = U16(at), b = U16(at + 2), c = U16(at + 4); // then flags, unused
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        // With three faces of which the second is dropped, storedFace becomes 0, -1, 1. Groups use
        // the file's numbering, so without this table they would pick the wrong triangles after
        // any dropped face.
        storedFace[f] = static_cast<std::int32_t>(object.faces.size() / 3);
        object.faces.insert(object.faces.end(),
                            {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                             static_cast<std::uint16_t>(c)});
        AddFaceNormal(object, a, b, c);
    }
    object.faceIndexCount = static_cast<std::int32_t>(object.faces.size());

    // Group chunks follow the 8-byte face records directly. The count check above keeps this
    // offset within the chunk.
    const size_t afterFaces = chunk.data + 2 + count * 8;
    size_t groupTotal = 0;
    Walk(afterFaces, chunk.end, [&](const Chunk& sub) { groupTotal += sub.id == ChunkFaceGroup; });
    object.groups.assign(groupTotal, FaceGroup{});
    object.groupCount = static_cast<std::int32_t>(groupTotal);
    size_t next = 0;
    Walk(afterFaces, chunk.end, [&](const Chunk& sub) {
        if (sub.id == ChunkFaceGroup)
            ReadGroup(object.groups[next++], sub, object, storedFace);
    });
}

void Model3DSReader::ReadGroup(FaceGroup& group, const Chunk& chunk, const Object3DS& object,
                               const std::vector<std::int32_t>& storedFace) const
{
    char name[80];
    size_t at = ReadName(chunk.data, chunk.end, name);
    // Set before the index list is checked, so a group whose list is skipped still has its
    // material and simply draws no indices.
    group.material = FindMaterial(name);
    if (chunk.end - at < 2)
        return;
    const size_t count = U16(at);
    at += 2;
    if ((chunk.end - at) / 2 < count)
        return SkipList(chunk.data);
    group.indices.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const size_t face = U16(at + i * 2);
        if (face >= storedFace.size() || storedFace[face] < 0)
            continue;
        // Face numbers become vertex indices: an entry naming stored face 1 copies elements 3 to 5
        // of faces.
        const auto first = object.faces.begin() + storedFace[face] * 3;
        group.indices.insert(group.indices.end(), first, first + 3);
    }
    group.indexCount = static_cast<std::int32_t>(group.indices.size());
}

std::int32_t Model3DSReader::FindMaterial(const char* name) const
{
    // The first match wins when names repeat. ReadName cuts both sides to 79 characters, so longer
    // names still meet; no match gives -1.
    for (size_t i = 0; i < model.materials.size(); ++i)
        if (std::strcmp(model.materials[i].name, name) == 0)
            return static_cast<std::int32_t>(i);
    return -1;
}
