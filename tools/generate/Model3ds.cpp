// The molecule as a 3DS file: atoms as spheres, bonds as cylinders, one
// object per atom plus one for the bonds, materials with diffuse colours
// and, for carbon, a texture map whose picture lies beside the model.
// The file's z axis is up; the molecule is centred on the origin.
#include "Generate.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a molecule in memory and writes it as one binary file of nested chunks. GenerateModel
// lays out atoms and bonds, Sphere and Cylinder turn them into triangles in a Mesh, and
// WriteMaterial and WriteObject pass the results to a ChunkWriter. Chunk lengths are known only
// when a chunk ends, so the bytes go to disk after the outermost End. Objects refer to materials
// by name, so the two spellings must match.
constexpr double Pi = 3.14159265358979323846;

struct Vec {
    float x, y, z;
};

// Collects little-endian bytes in which chunks may nest. Every Begin needs its own End, the
// innermost chunk closing first, and End must not be called with no chunk open.
class ChunkWriter {
public:
    void Begin(std::uint16_t id)
    {
        // An offset rather than a pointer, because the vector may move its storage as it grows.
        open.push_back(bytes.size());
        U16(id);
        U32(0); // length, filled in by End
    }
    void End()
    {
        const size_t start = open.back();
        open.pop_back();
        // The length counts the chunk's own six header bytes and all chunks inside it: one holding
        // a single U32 has length 10. It overwrites the placeholder that follows the two-byte id.
        const auto length = static_cast<std::uint32_t>(bytes.size() - start);
        for (int i = 0; i < 4; ++i)
            bytes[start + 2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void F32(float v)
    {
        std::uint32_t bits;
        // Copies the bit pattern unchanged; U32 then fixes the byte order whatever the host's is.
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Str(const std::string& s)
    {
        for (char c : s)
            U8(static_cast<std::uint8_t>(c));
        // The terminating zero marks the string's end, as no length is stored.
        U8(0);
    }
    std::vector<std::uint8_t> bytes;

private:
    std::vector<size_t> open;
};

// One u, v pair belongs to each vertex, so uv holds twice as many entries as vertices. Indices are
// 16 bits wide, which limits how many shapes can be gathered in one mesh.
struct Mesh {
    std::vector<Vec> vertices;
    std::vector<float> uv;
    std::vector<std::uint16_t> faces; // three indices per face
};

void Sphere(Mesh& mesh, Vec centre, float radius)
{
    const int slices = 16, stacks = 12;
    // Shapes are appended, so their indices start after the vertices already in the mesh.
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int i = 0; i <= stacks; ++i) {
        const double polar = Pi * i / stacks;
        // The last column repeats the first one's position but has u = 1 instead of 0; without it
        // the texture would run backwards across the seam. A sphere thus has 13 * 17 = 221
        // vertices.
        for (int j = 0; j <= slices; ++j) {
            const double around = 2 * Pi * j / slices;
            mesh.vertices.push_back(
                {centre.x + radius * static_cast<float>(std::sin(polar) * std::cos(around)),
                 centre.y + radius * static_cast<float>(std::sin(polar) * std::sin(around)),
                 centre.z + radius * static_cast<float>(std::cos(polar))});
            mesh.uv.push_back(static_cast<float>(j) / slices);
            mesh.uv.push_back(1.0f - static_cast<float>(i) / stacks);
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // a and b are the same column in neighbouring rows, 17 vertices apart. For base 0, i =
            // 1 and j = 2 they are 19 and 36, giving triangles 19, 36, 20 and 20, 36, 37. Both run
            // counter-clockwise seen from outside.
            const auto a = static_cast<std::uint16_t>(base + i * (slices + 1) + j);
            const auto b = static_cast<std::uint16_t>(a + slices + 1);
            mesh.faces.insert(mesh.faces.end(), {a, b, static_cast<std::uint16_t>(a + 1)});
            mesh.faces.insert(mesh.faces.end(), {static_cast<std::uint16_t>(a + 1), b,
                                                 static_cast<std::uint16_t>(b + 1)});
        }
}

// Makes an open tube without end caps. The two ends must differ, since the axis is divided by its
// length.
void Cylinder(Mesh& mesh, Vec from, Vec to, float radius)
{
    const int sides = 12;
    const Vec axis{to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const Vec dir{axis.x / length, axis.y / length, axis.z / length};
    // Two directions across the axis.
    Vec side = std::fabs(dir.z) < 0.9f ? Vec{-dir.y, dir.x, 0} : Vec{0, -dir.z, dir.y};
    // The first choice of side shrinks to nothing as the axis nears z, so steep axes use the other
    // one. Either is at right angles to the axis but not of unit length, hence the scaling here.
    const float sideLength = std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
    side = {side.x / sideLength, side.y / sideLength, side.z / sideLength};
    // The cross product of two perpendicular unit vectors is itself a unit vector, so side and up
    // span a true circle.
    const Vec up{dir.y * side.z - dir.z * side.y, dir.z * side.x - dir.x * side.z,
                 dir.x * side.y - dir.y * side.x};
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int j = 0; j <= sides; ++j) {
        const double a = 2 * Pi * j / sides;
        const float c = radius * static_cast<float>(std::cos(a));
        const float s = radius * static_cast<float>(std::sin(a));
        // The two ends alternate: even offsets from base lie at from, odd ones at to. The faces
        // below rely on this, with a + 2 being the next side at the same end.
        for (int k = 0; k < 2; ++k) {
            const Vec& end = k == 0 ? from : to;
            mesh.vertices.push_back({end.x + side.x * c + up.x * s, end.y + side.y * c + up.y * s,
                                     end.z + side.z * c + up.z * s});
            mesh.uv.push_back(static_cast<float>(j) / sides);
            mesh.uv.push_back(static_cast<float>(k));
        }
    }
    for (int j = 0; j < sides; ++j) {
        const auto a = static_cast<std::uint16_t>(base + j * 2);
        mesh.faces.insert(mesh.faces.end(), {a, static_cast<std::uint16_t>(a + 2),
                                             static_cast<std::uint16_t>(a + 1)});
        mesh.faces.insert(mesh.faces.end(),
                          {static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                           static_cast<std::uint16_t>(a + 3)});
    }
}

void WriteObject(ChunkWriter& w, const std::string& name, const Mesh& mesh,
                 const std::string& material)
{
    w.Begin(0x4000);
    w.Str(name);
    w.Begin(0x4100);
    w.Begin(0x4110);
    w.U16(static_cast<std::uint16_t>(mesh.vertices.size()));
    for (const Vec& v : mesh.vertices) {
        w.F32(v.x);
        w.F32(v.y);
        w.F32(v.z);
    }
    w.End();
    w.Begin(0x4140);
    // The count is of u, v pairs, not of floats, and matches the vertex count above.
    w.U16(static_cast<std::uint16_t>(mesh.vertices.size()));
    for (float f : mesh.uv)
        w.F32(f);
    w.End();
    const auto faceCount = static_cast<std::uint16_t>(mesh.faces.size() / 3);
    w.Begin(0x4120);
    w.U16(faceCount);
    for (size_t i = 0; i < mesh.faces.size(); i += 3) {
        w.U16(mesh.faces[i]);
        w.U16(mesh.faces[i + 1]);
        w.U16(mesh.faces[i + 2]);
        w.U16(0x0007); // edge visibility flags
    }
    // Nested inside the face chunk: it gives the material's name and then lists every face, so the
    // whole object has one material.
    w.Begin(0x4130);
    w.Str(material);
    w.U16(faceCount);
    for (std::uint16_t f = 0; f < faceCount; ++f)
        w.U16(f);
    w.End();
    w.End(); // faces
    w.End(); // mesh
    w.End(); // object
}

void WriteMaterial(ChunkWriter& w, const std::string& name, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, const char* map)
{
    w.Begin(0xAFFF);
    w.Begin(0xA000);
    w.Str(name);
    w.End();
    w.Begin(0xA020);
    w.Begin(0x0011);
    w.U8(r);
    w.U8(g);
    w.U8(b);
    w.End();
    w.End();
    // A null map leaves the texture chunk out, and the material has just its colour.
    if (map) {
        w.Begin(0xA200);
        w.Begin(0xA300);
        w.Str(map);
        w.End();
        w.End();
    }
    w.End();
}

struct Atom {
    // Doubles as the material's name; its first letter also goes into the object's name.
    const char* element;
    Vec at;
};

} // namespace

bool GenerateModel(const std::string& dataDir)
{
    const std::string dir = dataDir + "/3ds";
    if (!MakeFolder(dir))
        return false;
    // A six-carbon ring with two oxygens across from each other and four hydrogens.
    std::vector<Atom> atoms;
    std::vector<std::pair<int, int>> bonds;
    for (int i = 0; i < 6; ++i) {
        const double a = Pi / 3 * i;
        atoms.push_back(
            {"carbon",
             {static_cast<float>(1.0 * std::cos(a)), static_cast<float>(1.0 * std::sin(a)), 0.0f}});
    }
    // The ring's atoms already hold indices 0 to 5, so the atom added here for carbon i has index
    // 6 + i. The remainder closes the ring by joining 5 to 0.
    for (int i = 0; i < 6; ++i) {
        bonds.emplace_back(i, (i + 1) % 6);
        const double a = Pi / 3 * i;
        const bool oxygen = i == 0 || i == 3;
        // Oxygens stay in the ring's plane; hydrogens sit 0.35 above it for odd i and below it for
        // even i.
        const float reach = oxygen ? 1.75f : 1.6f;
        atoms.push_back(
            {oxygen ? "oxygen" : "hydrogen",
             {static_cast<float>(reach * std::cos(a)), static_cast<float>(reach * std::sin(a)),
              oxygen ? 0.0f : (i % 2 ? 0.35f : -0.35f)}});
        bonds.emplace_back(i, static_cast<int>(atoms.size()) - 1);
    }

    ChunkWriter w;
    w.Begin(0x4D4D);
    w.Begin(0x0002);
    w.U32(3);
    w.End();
    w.Begin(0x3D3D);
    w.Begin(0x3D3E);
    w.U32(3);
    w.End();
    // The materials come ahead of the objects that name them.
    WriteMaterial(w, "carbon", 110, 115, 125, "atom.png");
    WriteMaterial(w, "oxygen", 220, 40, 40, nullptr);
    WriteMaterial(w, "hydrogen", 235, 235, 240, nullptr);
    WriteMaterial(w, "bond", 150, 150, 150, nullptr);
    int index = 0;
    for (const Atom& atom : atoms) {
        Mesh mesh;
        const bool carbon = !std::strcmp(atom.element, "carbon");
        Sphere(mesh, atom.at, carbon ? 0.38f : atom.element[0] == 'o' ? 0.34f : 0.22f);
        char name[16];
        // Subtracting 32 makes an ASCII lower-case letter a capital. The number runs on across
        // elements, so names are unique: C1 to C6, then O7, H8, H9, O10, H11, H12.
        std::snprintf(name, sizeof name, "%c%d", atom.element[0] - 32, ++index);
        WriteObject(w, name, mesh, atom.element);
    }
    // All 12 bonds share one mesh, 12 * 26 = 312 vertices. They run from centre to centre, and the
    // spheres, being thicker, hide the open ends.
    Mesh bondMesh;
    for (const auto& bond : bonds)
        Cylinder(bondMesh, atoms[bond.first].at, atoms[bond.second].at, 0.09f);
    WriteObject(w, "bonds", bondMesh, "bond");
    w.End(); // editor
    w.End(); // main

    const std::string path = dir + "/molecyle.3ds";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "generate: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(w.bytes.data(), 1, w.bytes.size(), file) == w.bytes.size();
    // Closing comes first so that it happens even after a short write; it can also report an error
    // from data still buffered.
    return std::fclose(file) == 0 && ok;
}
