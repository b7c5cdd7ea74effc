// The 3DS reader: axes, normals, colours, texture maps and face groups from
// small files built here; broken files of every kind load without harm into
// a model the renderer can draw safely; the generated molecule reads as its
// generator wrote it.
#include "FakeTextures.h"
#include "TestFile.h"

#include "model/Model3DS.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Chunks with their lengths filled in on End; Header writes a chunk header
// with any length for the broken files.
class Chunks {
public:
    // Remembers where the chunk starts and writes a length of 0 for now. End fills the real length
    // in once the contents are known, so chunks nest as deep as the calls do.
    Chunks& Begin(std::uint16_t id)
    {
        open.push_back(bytes.size());
        return U16(id).U32(0);
    }
    // Closes the innermost open chunk. Each call needs a Begin still open, since taking the back
    // of an empty vector is undefined.
    Chunks& End()
    {
        const size_t start = open.back();
        open.pop_back();
        // The length sits after the two-byte id and counts the six header bytes too. A chunk
        // holding one U32 that starts at offset 6 ends at 16, so 10 goes into offsets 8 to 11.
        Put32(start + 2, static_cast<std::uint32_t>(bytes.size() - start));
        return *this;
    }
    // Leaves nothing on the open stack, so no End belongs to it. The End of the chunk around it
    // still measures the bytes really written, whatever length is claimed here.
    Chunks& Header(std::uint16_t id, std::uint32_t length) { return U16(id).U32(length); }
    Chunks& U8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    // Low byte first, the order of every number in the file. The shift leaves at most 255, so the
    // high byte fits U8 without a cast.
    Chunks& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(v >> 8); }
    Chunks& U32(std::uint32_t v)
    {
        // Low half first, so together with U16 the bytes run from lowest to highest: 0x11223344 is
        // written as 44 33 22 11.
        return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16));
    }
    Chunks& F32(float v)
    {
        // Copying the bits out and writing them through U32 fixes the byte order in the file,
        // whatever the order on the machine that runs the tests.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    // The zero byte ends the name for the reader. Tests that need an unterminated name write its
    // letters with U8 instead.
    Chunks& Str(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return U8(0);
    }
    // Overwrites four bytes that must already exist, as nothing here grows the vector. End uses it
    // to fill in lengths, and the truncation test uses it to mend the lengths of a cut file.
    void Put32(size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }

    Bytes bytes;

private:
    // Start offsets of the chunks begun but not yet ended, innermost last.
    std::vector<size_t> open;
};

// A face group as the file stores it. The entries in faces are positions in the mesh's face list,
// not vertex indices, so {1} means the second face.
struct Group {
    std::string material;
    std::vector<std::uint16_t> faces;
};

// What WriteObject puts into one mesh chunk. The tests fill it by position in braces, so the order
// of the members matters.
struct Mesh {
    std::vector<float> vertices;      // x, y, z per vertex, file axes
    std::vector<std::uint16_t> faces; // a, b, c per face
    std::vector<Group> groups;
    std::vector<float> texCoords; // written when not empty
    bool facesFirst = false;      // face list before the vertex list
};

void WriteVertices(Chunks& w, const Mesh& mesh)
{
    // The count is in vertices, not floats: nine floats give 3. The float count should be a
    // multiple of three, or the chunk holds floats that its count leaves out.
    w.Begin(0x4110).U16(static_cast<std::uint16_t>(mesh.vertices.size() / 3));
    for (float f : mesh.vertices)
        w.F32(f);
    w.End();
}

void WriteFaces(Chunks& w, const Mesh& mesh)
{
    // The face list is closed only after the groups, since the group chunks lie inside it, right
    // behind the faces.
    w.Begin(0x4120).U16(static_cast<std::uint16_t>(mesh.faces.size() / 3));
    // Each face takes four words in the file. The fourth, 7 here, is not a vertex index, and the
    // tests expect only the first three in the loaded faces. The step of three needs whole
    // triples, or the last round reads past the end.
    for (size_t i = 0; i < mesh.faces.size(); i += 3)
        w.U16(mesh.faces[i]).U16(mesh.faces[i + 1]).U16(mesh.faces[i + 2]).U16(7);
    for (const Group& group : mesh.groups) {
        w.Begin(0x4130).Str(group.material).U16(static_cast<std::uint16_t>(group.faces.size()));
        for (std::uint16_t f : group.faces)
            w.U16(f);
        w.End();
    }
    w.End();
}

void WriteObject(Chunks& w, const std::string& name, const Mesh& mesh)
{
    // The name comes straight after the object's header, with the mesh chunk behind it. Both
    // chunks stay open until the two End calls at the bottom, which close the mesh and then the
    // object.
    w.Begin(0x4000).Str(name).Begin(0x4100);
    if (mesh.facesFirst)
        WriteFaces(w, mesh);
    WriteVertices(w, mesh);
    // With no mapping coordinates the chunk is left out altogether rather than written with a
    // count of 0. The count is in pairs, so six floats give 3.
    if (!mesh.texCoords.empty()) {
        w.Begin(0x4140).U16(static_cast<std::uint16_t>(mesh.texCoords.size() / 2));
        for (float f : mesh.texCoords)
            w.F32(f);
        w.End();
    }
    if (!mesh.facesFirst)
        WriteFaces(w, mesh);
    w.End().End();
}

void WriteMaterial(Chunks& w, const std::string& name, const unsigned char (&rgb)[3],
                   const char* map = nullptr)
{
    // The material chunk opened first stays open to the end of the function; the name, colour and
    // map are chunks inside it.
    w.Begin(0xAFFF).Begin(0xA000).Str(name).End();
    // The colour is written even when a map follows, so a mapped material has both and the tests
    // can see which one the reader uses.
    w.Begin(0xA020).Begin(0x0011).U8(rgb[0]).U8(rgb[1]).U8(rgb[2]).End().End();
    if (map)
        w.Begin(0xA200).Begin(0xA300).Str(map).End().End();
    w.End();
}

// A main chunk (with a version chunk the reader skips) holding one editor
// chunk whose contents `editor` writes.
Bytes File(const std::function<void(Chunks&)>& editor)
{
    Chunks w;
    // The version chunk is ten bytes long behind the six of the main header, so the editor chunk
    // starts at offset 16 and its contents at 22. The truncation test relies on these offsets.
    w.Begin(0x4D4D).Begin(0x0002).U32(3).End();
    w.Begin(0x3D3D);
    // The callback has to close each chunk it begins; otherwise the two End calls below would
    // close its chunks instead of the editor and the main chunk.
    editor(w);
    w.End().End();
    return w.bytes;
}

// One triangle, (0,0,0), (1,0,0), (0,1,0) in model axes, in group "paint".
Mesh Triangle() { return {{0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 2}, {{"paint", {0}}}, {}, false}; }

// For materials whose colour does not matter to the test.
const unsigned char Grey[3] = {128, 128, 128};

// A file with a bit of everything, for the broken-file tests to cut up.
Bytes RichFile()
{
    return File([](Chunks& w) {
        // One material with a map and one without, one object with mapping coordinates and one
        // without, and a face list on either side of the vertex list, so that cuts and random
        // damage reach each of these paths.
        WriteMaterial(w, "paint", Grey, "skin.png");
        Mesh mesh = Triangle();
        mesh.texCoords = {0, 0, 1, 0, 0, 1};
        WriteObject(w, "first", mesh);
        const unsigned char red[3] = {255, 0, 0};
        WriteMaterial(w, "red", red);
        // Four vertices and two faces sharing an edge. The groups name the faces in reverse, and
        // "paint" refers to a material that the first object uses as well.
        WriteObject(w, "second",
                    {{0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1},
                     {0, 1, 2, 1, 3, 2},
                     {{"red", {1}}, {"paint", {0}}},
                     {},
                     true});
    });
}

// A model read from bytes with its own registry of fake textures. The constructor does the whole
// load, so a test can check the result right away.
struct Loaded {
    explicit Loaded(const Bytes& bytes, const char* directory = "models/")
    {
        // An empty vector passes size 0 and possibly a null pointer; the empty file case depends
        // on the reader coping with that.
        model.LoadFromMemory(bytes.data(), bytes.size(), directory, registry.get());
    }
    // Gives null when nothing is registered under the name, which the tests use to show that a
    // texture was not made.
    FakeTexture* Registered(const char* name) const { return AsFake(registry->Get(name)); }

    // Declared before the model so that it exists when the constructor's body loads, and is
    // destroyed after the model, whose materials point at its textures.
    std::unique_ptr<TextureManager> registry = MakeFakeRegistry();
    Model3DS model;
};

// What the renderer relies on: every array as long as its count says, every
// index inside the vertex list, every material index inside the materials.
void ExpectDrawable(const Model3DS& model, const std::string& what)
{
    // A failed ASSERT below leaves only this function, not the test that called it. A caller that
    // wants to stop as well has to ask HasFatalFailure.
    SCOPED_TRACE(what);
    ASSERT_EQ(model.objectCount, static_cast<int>(model.objects.size()));
    ASSERT_EQ(model.materialCount, static_cast<int>(model.materials.size()));
    // A length below the array's size means that the terminating zero lies inside the array.
    for (const Material3DS& material : model.materials)
        EXPECT_LT(std::strlen(material.name), sizeof material.name);
    for (const Object3DS& object : model.objects) {
        EXPECT_LT(std::strlen(object.name), sizeof object.name);
        // A negative count turns into a huge number here, so it fails the size checks below
        // instead of slipping through.
        const auto vertexCount = static_cast<size_t>(object.vertexCount);
        ASSERT_EQ(object.vertices.size(), vertexCount * 3);
        ASSERT_EQ(object.normals.size(), vertexCount * 3);
        // Without the flag the array may have any length, as the flag is what says whether the
        // coordinates are to be used.
        if (object.hasTexCoords) {
            ASSERT_EQ(object.texCoords.size(), vertexCount * 2);
        }
        ASSERT_EQ(object.faceIndexCount, static_cast<int>(object.faces.size()));
        for (std::uint16_t index : object.faces)
            ASSERT_LT(index, vertexCount);
        ASSERT_EQ(object.groupCount, static_cast<int>(object.groups.size()));
        for (const FaceGroup& group : object.groups) {
            ASSERT_EQ(group.indexCount, static_cast<int>(group.indices.size()));
            // Whole triangles only: a dropped face must take all three of its indices with it.
            ASSERT_EQ(group.indexCount % 3, 0);
            for (std::uint16_t index : group.indices)
                ASSERT_LT(index, vertexCount);
            // -1 stands for a group whose material name was not found; any other value has to be a
            // valid index into the materials.
            ASSERT_GE(group.material, -1);
            ASSERT_LT(group.material, model.materialCount);
        }
    }
}

void ExpectNormal(const Object3DS& object, int vertex, float x, float y, float z)
{
    // Three floats per vertex, so vertex 2 is read from 6, 7 and 8. The vertex has to exist, as
    // the index is not checked here.
    EXPECT_NEAR(object.normals[vertex * 3], x, 1e-6f) << "vertex " << vertex;
    EXPECT_NEAR(object.normals[vertex * 3 + 1], y, 1e-6f) << "vertex " << vertex;
    EXPECT_NEAR(object.normals[vertex * 3 + 2], z, 1e-6f) << "vertex " << vertex;
}

TEST(Model3ds, FileZAxisBecomesModelYAxis)
{
    const Loaded m(File([](Chunks& w) {
        WriteObject(w, "point", {{1, 2, 3}, {}, {}, {}, false});
    }));
    ASSERT_EQ(m.model.objectCount, 1);
    const Object3DS& object = m.model.objects[0];
    EXPECT_STREQ(object.name, "point");
    ASSERT_EQ(object.vertexCount, 1);
    // The file's (1, 2, 3) becomes (1, 3, -2): x stays, file z becomes y, and file y becomes z
    // with its sign turned. The values are only moved and negated, so an exact comparison works.
    EXPECT_EQ(object.vertices, (std::vector<float>{1, 3, -2}));
}

TEST(Model3ds, SingleTriangleNormalIsUnitAndShared)
{
    const Loaded m(File([](Chunks& w) { WriteObject(w, "tri", Triangle()); }));
    ASSERT_EQ(m.model.objectCount, 1);
    const Object3DS& object = m.model.objects[0];
    // The third point is (0, 0, 1) in the file and (0, 1, 0) here. Negating a file y of 0 may give
    // minus zero, which still compares equal to 0.
    ASSERT_EQ(object.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1), and each of the three
    // corners gets that same normal.
    for (int v = 0; v < 3; ++v)
        ExpectNormal(object, v, 0, 0, 1);
    EXPECT_EQ(object.faces, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(object.faceIndexCount, 3);
}

// Face normals are summed at their full length (twice the face's area), then
// the sum is made unit; a vertex in no face, or only in a flat face, keeps zero.
TEST(Model3ds, LargeFacesWeighMoreAndLoneVerticesStayZero)
{
    // Model axes: vertex 0 at the origin, shared by a face of area 2 facing +z
    // and a face of area 1/2 facing +x; vertex 5 in no face; 6 to 8 a flat face.
    Mesh mesh;
    // Written in model axes so that the expected normals can be worked out directly; the loop
    // below turns them into file axes.
    const float modelPoints[][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, -1},
                                    {5, 5, 5}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}};
    // The inverse of the reader's change of axes. Point 4, (0, 0, -1), is stored as (0, 1, 0) and
    // read back as (0, 0, -1).
    for (const auto& p : modelPoints)
        mesh.vertices.insert(mesh.vertices.end(), {p[0], -p[2], p[1]});
    // The first face gives (2, 0, 0) x (0, 2, 0) = (0, 0, 4) and the second (0, 0, -1) x (0, 1, 0)
    // = (1, 0, 0). In the third, two corners coincide, so its cross product is zero.
    mesh.faces = {0, 1, 2, 0, 4, 3, 6, 7, 8};
    const Loaded m(File([&](Chunks& w) { WriteObject(w, "fold", mesh); }));
    ASSERT_EQ(m.model.objectCount, 1);
    const Object3DS& object = m.model.objects[0];
    // The length of that sum is the root of 1 + 16. Unit normals added without weights would give
    // vertex 0 equal x and z parts instead.
    const float s = std::sqrt(17.0f); // the sum (1, 0, 4)
    ExpectNormal(object, 0, 1 / s, 0, 4 / s);
    // Vertices 1 and 3 each belong to one face only, so they show the two face normals unmixed.
    ExpectNormal(object, 1, 0, 0, 1);
    ExpectNormal(object, 3, 1, 0, 0);
    ExpectNormal(object, 5, 0, 0, 0);
    ExpectNormal(object, 8, 0, 0, 0);
    // Faces outside every group are read but never drawn.
    EXPECT_EQ(object.faceIndexCount, 9);
    EXPECT_EQ(object.groupCount, 0);
}

// The mesh is walked for positions first, so a face list written before the
// vertex list still finds them; mapping coordinates are kept as stored.
TEST(Model3ds, FaceListBeforeVertexList)
{
    Mesh mesh = Triangle();
    mesh.facesFirst = true;
    // The pairs (1, 0) and (0, 1) would come back different if the reader flipped either
    // coordinate.
    mesh.texCoords = {0.25f, 0.5f, 1, 0, 0, 1};
    const Loaded m(File([&](Chunks& w) { WriteObject(w, "tri", mesh); }));
    ASSERT_EQ(m.model.objectCount, 1);
    const Object3DS& object = m.model.objects[0];
    EXPECT_EQ(object.faces, (std::vector<std::uint16_t>{0, 1, 2}));
    ExpectNormal(object, 2, 0, 0, 1);
    EXPECT_TRUE(object.hasTexCoords);
    EXPECT_EQ(object.texCoords, mesh.texCoords);
}

// One way of writing a diffuse colour and the three bytes that have to come out of it, both in the
// material and in the texture made from it.
struct ColorCase {
    const char* name;
    std::function<void(Chunks&)> chunks; // inside the diffuse chunk
    unsigned char expected[3];
};

TEST(Model3ds, DiffuseColour)
{
    // Comparisons with NaN are false, so a careless clamp can let it through, and converting it to
    // an integer is undefined. The case that uses it expects 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ColorCase cases[] = {
        // Times 255, truncated toward zero.
        {"float",
         [](Chunks& w) { w.Begin(0x0010).F32(0.5f).F32(0.25f).F32(1.0f).End(); },
         {127, 63, 255}},
        {"gamma float",
         [](Chunks& w) { w.Begin(0x0013).F32(0.5f).F32(0.25f).F32(1.0f).End(); },
         {127, 63, 255}},
        {"bytes", [](Chunks& w) { w.Begin(0x0011).U8(1).U8(2).U8(3).End(); }, {1, 2, 3}},
        {"gamma bytes", [](Chunks& w) { w.Begin(0x0012).U8(4).U8(5).U8(6).End(); }, {4, 5, 6}},
        {"last bytes win",
         [](Chunks& w) {
             // Two byte colours in one diffuse chunk: the later replaces the earlier.
             w.Begin(0x0011).U8(1).U8(2).U8(3).End();
             w.Begin(0x0011).U8(7).U8(8).U8(9).End();
         },
         {7, 8, 9}},
        {"bytes after float win",
         [](Chunks& w) {
             // The floats alone would give 255, 255, 255, so the expected 7, 8, 9 can only come
             // from the bytes.
             w.Begin(0x0010).F32(1).F32(1).F32(1).End();
             w.Begin(0x0012).U8(7).U8(8).U8(9).End();
         },
         {7, 8, 9}},
        {"out of range floats clamp",
         [&](Chunks& w) { w.Begin(0x0010).F32(-1).F32(2).F32(nan).End(); },
         {0, 255, 0}},
        {"short float chunk ignored",
         [](Chunks& w) {
             // Two floats are 8 bytes where a colour needs 12. The chunk is dropped as a whole, so
             // the colour read before it stays instead of being partly overwritten.
             w.Begin(0x0011).U8(1).U8(2).U8(3).End();
             w.Begin(0x0010).F32(1).F32(1).End();
         },
         {1, 2, 3}},
        {"short byte chunk ignored",
         [](Chunks& w) { w.Begin(0x0011).U8(9).U8(9).End(); },
         {0, 0, 0}},
        {"none", [](Chunks& w) { w.Begin(0x0030).U16(100).End(); }, {0, 0, 0}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded m(File([&](Chunks& w) {
            // Written out by hand because WriteMaterial puts in a colour chunk of its own. The
            // name chunk is closed at once; the diffuse chunk stays open for the case to fill, and
            // the two End calls after it close the diffuse chunk and the material.
            w.Begin(0xAFFF).Begin(0xA000).Str("m").End().Begin(0xA020);
            c.chunks(w);
            w.End().End();
        }));
        ASSERT_EQ(m.model.materialCount, 1);
        const Material3DS& material = m.model.materials[0];
        EXPECT_EQ(material.color[0], c.expected[0]);
        EXPECT_EQ(material.color[1], c.expected[1]);
        EXPECT_EQ(material.color[2], c.expected[2]);
        // Without a map, the colour becomes the material's texture.
        const FakeTexture* texture = m.Registered("0_3DS");
        // Checked first because the lines below read through the pointer, and a null one would end
        // the whole run.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(material.texture, texture);
        EXPECT_EQ(texture->kind, "color");
        // The fake keeps the colour it was asked for, so this shows that the same three bytes
        // reached both the material and the registry.
        EXPECT_EQ(std::memcmp(texture->rgb, c.expected, 3), 0);
    }
}

TEST(Model3ds, MaterialsWithoutMapGetNumberedColourTextures)
{
    const unsigned char colours[3][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const Loaded m(File([&](Chunks& w) {
        WriteMaterial(w, "a", colours[0]);
        WriteMaterial(w, "b", colours[1], "b.png");
        WriteMaterial(w, "c", colours[2]);
    }));
    ASSERT_EQ(m.model.materialCount, 3);
    // The number in the name is the material's place among all materials, mapped ones included.
    // "c" is third and so gets 2, although only one colour texture comes before it.
    const FakeTexture* third = m.Registered("2_3DS");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(m.model.materials[2].texture, third);
    EXPECT_TRUE(m.model.materials[2].hasTexture);
    EXPECT_EQ(std::memcmp(third->rgb, colours[2], 3), 0);
    EXPECT_EQ(third->width, 2);
    EXPECT_EQ(third->height, 2);
    EXPECT_NE(m.Registered("0_3DS"), nullptr);
    EXPECT_EQ(m.Registered("1_3DS"), nullptr); // it has a map
}

// The map is read from beside the model and registered under the name the
// model stores; an extension that names no texture kind leaves the material
// with no texture at all, not even a colour.
TEST(Model3ds, TextureMapsComeFromTheModelsDirectory)
{
    const Bytes bytes = File([](Chunks& w) {
        WriteMaterial(w, "skin", Grey, "atom.png");
        WriteMaterial(w, "odd", Grey, "picture.bmp");
    });
    // The empty directory stands for a model given by its bare file name; the map's path is then
    // the stored name alone.
    for (const char* directory : {"data/3ds/", ""}) {
        SCOPED_TRACE(directory);
        const Loaded m(bytes, directory);
        ASSERT_EQ(m.model.materialCount, 2);
        const FakeTexture* map = m.Registered("atom.png");
        ASSERT_NE(map, nullptr);
        // Directory and name are joined as they are, so the directory has to bring its own
        // trailing separator.
        EXPECT_EQ(map->path, std::string(directory) + "atom.png");
        EXPECT_EQ(map->kind, "png");
        EXPECT_EQ(m.model.materials[0].texture, map);
        EXPECT_EQ(m.Registered("0_3DS"), nullptr);

        // The flag can be true while the pointer is null, so the flag alone does not promise that
        // there is a texture to draw with.
        EXPECT_TRUE(m.model.materials[1].hasTexture);
        EXPECT_EQ(m.model.materials[1].texture, nullptr);
        EXPECT_EQ(m.Registered("picture.bmp"), nullptr);
        EXPECT_EQ(m.Registered("1_3DS"), nullptr);
    }
}

// A texture the registry is given anew under a material's name (a script's
// handle of that name read again) replaces the one the material held, which
// the registry then frees: looked up again, the material draws the new one.
TEST(Model3ds, MaterialsLookTheirTexturesUpAgainByName)
{
    const unsigned char red[3] = {255, 0, 0};
    // Not const like the other loaded models, because LookUpTextures changes the materials.
    Loaded m(File([&](Chunks& w) {
        WriteMaterial(w, "skin", Grey, "atom.png");
        WriteMaterial(w, "red", red);
    }));
    // Both names are taken already, one by a map and one by a colour, so each of these calls
    // replaces a texture that a material still points at.
    ASSERT_TRUE(m.registry->LoadTexture("atom.png", "elsewhere/atom.png"));
    m.registry->CreateColorTexture("1_3DS", 0, 0, 255);
    // Has to come before FreeReplaced. In the other order the materials would still hold pointers
    // to the freed textures.
    m.model.LookUpTextures();
    m.registry->FreeReplaced();
    EXPECT_EQ(m.model.materials[0].texture, m.Registered("atom.png"));
    EXPECT_EQ(m.Registered("atom.png")->path, "elsewhere/atom.png");
    EXPECT_EQ(m.model.materials[1].texture, m.Registered("1_3DS"));
}

TEST(Model3ds, LoadTakesDirectoryFromQuotedPath)
{
    const Bytes bytes = File([](Chunks& w) { WriteMaterial(w, "skin", Grey, "atom.png"); });
    const std::string path =
        WriteTestFile("model3ds_quoted.3ds", std::string(bytes.begin(), bytes.end()));
    // The path bare, in quotes, and behind doubled quotes with text after the closing one. All
    // three must open the same file.
    for (const std::string& given : {path, "\"" + path + "\"", "\"\"" + path + "\" trailing"}) {
        SCOPED_TRACE(given);
        auto registry = MakeFakeRegistry();
        Model3DS model;
        model.Load(given.c_str(), registry.get());
        // The directory is taken from the path with its quotes removed and keeps the final
        // separator; a quote left at the front would show up here.
        EXPECT_EQ(model.directory, ::testing::TempDir());
        ASSERT_EQ(model.materialCount, 1);
        const FakeTexture* map = AsFake(registry->Get("atom.png"));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->path, ::testing::TempDir() + "atom.png");
    }
    // Removed only after the loop, since each round reads the same file.
    std::remove(path.c_str());
}

TEST(Model3ds, PathParts)
{
    // Leading quotes are dropped, however many, and the text ends at the next quote. For
    // ""x.3ds"y" that leaves x.3ds, and a lone quote leaves nothing.
    const std::pair<const char*, const char*> unquoted[] = {
        {"data/x.3ds", "data/x.3ds"},
        {"\"data/x.3ds\"", "data/x.3ds"},
        {"\"\"x.3ds\"y\"", "x.3ds"},
        {"x.3ds\"junk", "x.3ds"},
        {"\"", ""},
        {"", ""},
    };
    for (const auto& c : unquoted)
        EXPECT_EQ(Model3DS::Unquote(c.first), c.second) << c.first;
    // A null path counts as an empty one.
    EXPECT_EQ(Model3DS::Unquote(nullptr), "");

    // The cut comes after the last separator of either kind, even when both occur: a/b\m.3ds gives
    // a/b\. Without any separator the result is empty, not a dot.
    const std::pair<const char*, const char*> directories[] = {
        {"data/3ds/molecyle.3ds", "data/3ds/"},
        {"molecyle.3ds", ""},
        {"a\\b\\m.3ds", "a\\b\\"},
        {"a\\b/m.3ds", "a\\b/"},
        {"a/b\\m.3ds", "a/b\\"},
        {"/m.3ds", "/"},
    };
    for (const auto& c : directories)
        EXPECT_EQ(Model3DS::DirectoryOf(c.first), c.second) << c.first;
}

// All materials are read before any object, so a face group finds a
// material written after it; an unknown name gets no material.
TEST(Model3ds, FaceGroupsFindMaterialsByName)
{
    // Two triangles make the quad and a third overlaps them. Face 2 is listed in two groups, which
    // is allowed: each group gets its own copy of the indices.
    const Loaded m(File([](Chunks& w) {
        Mesh mesh{{0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1},
                  {0, 1, 2, 1, 3, 2, 2, 3, 0},
                  {{"late", {1, 0}}, {"nowhere", {2}}, {"early", {2}}},
                  {},
                  false};
        const unsigned char blue[3] = {0, 0, 255};
        WriteMaterial(w, "early", blue);
        WriteObject(w, "quad", mesh);
        WriteMaterial(w, "late", Grey);
    }));
    ASSERT_EQ(m.model.objectCount, 1);
    ASSERT_EQ(m.model.materialCount, 2);
    // Materials are numbered in file order, so "early" is 0 and "late" is 1, even though "late"
    // comes after the object that uses it.
    EXPECT_STREQ(m.model.materials[1].name, "late");
    const Object3DS& object = m.model.objects[0];
    ASSERT_EQ(object.groupCount, 3);
    EXPECT_EQ(object.groups[0].material, 1);
    // The group lists faces 1 and 0 in that order, and its indices follow the list: 1, 3, 2 from
    // face 1, then 0, 1, 2 from face 0.
    EXPECT_EQ(object.groups[0].indices, (std::vector<std::uint16_t>{1, 3, 2, 0, 1, 2}));
    EXPECT_EQ(object.groups[0].indexCount, 6);
    // An unknown name costs the group only its material; its three indices are kept.
    EXPECT_EQ(object.groups[1].material, -1);
    EXPECT_EQ(object.groups[1].indexCount, 3);
    EXPECT_EQ(object.groups[2].material, 0);
    ExpectDrawable(m.model, "groups");
}

// A long name keeps 79 characters, and what follows it is still read.
TEST(Model3ds, LongNamesAreCut)
{
    const std::string longName(200, 'N');
    const Loaded m(File([&](Chunks& w) {
        WriteMaterial(w, longName, Grey);
        Mesh mesh = Triangle();
        mesh.groups[0].material = longName;
        WriteObject(w, longName, mesh);
    }));
    ASSERT_EQ(m.model.objectCount, 1);
    ASSERT_EQ(m.model.materialCount, 1);
    // The 79 characters and the terminating zero make 80 in all.
    EXPECT_EQ(std::string(m.model.objects[0].name), longName.substr(0, 79));
    EXPECT_EQ(std::string(m.model.materials[0].name), longName.substr(0, 79));
    // Three vertices show that the reader went on after all 200 letters. Resuming after the 79 it
    // kept would take the remaining letters for chunk headers.
    EXPECT_EQ(m.model.objects[0].vertexCount, 3);
    ASSERT_EQ(m.model.objects[0].groupCount, 1);
    // The name in the group is cut the same way as the material's own, so the two still match. If
    // only one were cut, this would be -1.
    EXPECT_EQ(m.model.objects[0].groups[0].material, 0);
}

TEST(Model3ds, NoRegistryRegistersNothing)
{
    const Bytes bytes = RichFile();
    Model3DS model;
    // One of the two materials names a map and the other has only a colour, so neither way of
    // getting a texture may touch the null registry.
    model.LoadFromMemory(bytes.data(), bytes.size(), "", nullptr);
    ASSERT_EQ(model.materialCount, 2);
    for (const Material3DS& material : model.materials) {
        EXPECT_FALSE(material.hasTexture);
        EXPECT_EQ(material.texture, nullptr);
    }
    EXPECT_EQ(model.objectCount, 2);
}

// A damaged file and what has to be left of it after loading. Besides its own checks, each case
// goes through ExpectDrawable.
struct BrokenCase {
    const char* name;
    std::function<Bytes()> build;
    std::function<void(const Loaded&)> expect;
};

// Nothing was read at all, which is the result when the top chunk itself cannot be trusted.
void ExpectEmpty(const Loaded& m)
{
    EXPECT_TRUE(m.model.objects.empty());
    EXPECT_TRUE(m.model.materials.empty());
}

// A length-only header inside the editor after one material, then another
// material that the walk must not reach.
Bytes EditorWithBadChunk(std::uint16_t id, std::uint32_t length)
{
    return File([&](Chunks& w) {
        WriteMaterial(w, "before", Grey);
        // A length below 6 does not even cover the header. Taken at its word, 0 would leave the
        // walk on the same spot for ever, so the walk has to end here.
        w.Header(id, length).Str("junk");
        WriteMaterial(w, "after", Grey);
    });
}

// A mesh whose one chunk is written by `chunk`, after three vertices.
Bytes MeshWith(const std::function<void(Chunks&)>& chunk)
{
    return File([&](Chunks& w) {
        w.Begin(0x4000).Str("obj").Begin(0x4100);
        // The triangle's three vertices make 0, 1 and 2 the valid indices for whatever the
        // callback writes.
        WriteVertices(w, Triangle());
        chunk(w);
        w.End().End();
    });
}

// A face list of three vertices' faces, then one group listing `entries`.
Bytes FacesWithGroup(const std::vector<std::uint16_t>& faces,
                     const std::vector<std::uint16_t>& entries, std::uint16_t claimedEntries)
{
    // The claimed count is separate from the entries, so that a case can promise more than the
    // chunk holds.
    return MeshWith([&](Chunks& w) {
        w.Begin(0x4120).U16(static_cast<std::uint16_t>(faces.size() / 3));
        for (size_t i = 0; i < faces.size(); i += 3)
            w.U16(faces[i]).U16(faces[i + 1]).U16(faces[i + 2]).U16(0);
        // These files contain no materials, so the group's name never finds one.
        w.Begin(0x4130).Str("none").U16(claimedEntries);
        for (std::uint16_t f : entries)
            w.U16(f);
        w.End().End();
    });
}

const Object3DS& OnlyObject(const Loaded& m)
{
    EXPECT_EQ(m.model.objectCount, 1);
    // Returned when there is no object, so that the checks in a case fail in the ordinary way
    // instead of reading the first element of an empty vector. It is static because the function
    // returns a reference to it.
    static const Object3DS none;
    return m.model.objects.empty() ? none : m.model.objects[0];
}

TEST(Model3ds, BrokenFilesLoadSafely)
{
    const BrokenCase cases[] = {
        {"empty file", [] { return Bytes{}; }, ExpectEmpty},
        {"shorter than a header",
         [] {
             return Bytes{0x4D, 0x4D, 6, 0, 0};
         },
         ExpectEmpty},
        {"top chunk length under 6",
         [] {
             // Bytes 2 to 5 hold the main chunk's length, lowest first, so this sets it to 5, one
             // less than its own header.
             Bytes b = RichFile();
             b[2] = 5;
             b[3] = b[4] = b[5] = 0;
             return b;
         },
         ExpectEmpty},
        {"top chunk longer than the file",
         [] {
             // With its last byte gone, the file is one byte shorter than the top chunk claims.
             // That is enough for nothing to be read.
             Bytes cut = RichFile();
             cut.pop_back();
             return cut;
         },
         ExpectEmpty},
        {"chunk length 0 ends the editor walk", [] { return EditorWithBadChunk(0x4000, 0); },
         [](const Loaded& m) {
             // The id is that of an object, yet none comes out: the header is refused before its
             // kind matters. The material in front of it is kept and the one behind it is never
             // reached.
             EXPECT_EQ(m.model.objectCount, 0);
             ASSERT_EQ(m.model.materialCount, 1);
             EXPECT_STREQ(m.model.materials[0].name, "before");
             EXPECT_EQ(m.model.skippedChunks, 1); // counted once, though walked thrice
         }},
        {"chunk length 5 ends the editor walk", [] { return EditorWithBadChunk(0x0001, 5); },
         [](const Loaded& m) {
             EXPECT_EQ(m.model.materialCount, 1);
             EXPECT_EQ(m.model.skippedChunks, 1);
         }},
        {"chunk reaching past the editor", [] { return EditorWithBadChunk(0x4000, 4000); },
         [](const Loaded& m) {
             EXPECT_EQ(m.model.objectCount, 0);
             EXPECT_EQ(m.model.materialCount, 1);
         }},
        {"chunk reaching past its mesh but not the file",
         [] {
             return File([](Chunks& w) {
                 // The vertex list claims 60 bytes, while the mesh has only 20 left: 6 of header,
                 // 2 of count and 12 of floats. The padding chunk makes the file long enough for
                 // the claim, so a check against the file's end alone would accept it.
                 w.Begin(0x4000).Str("obj").Begin(0x4100).Header(0x4110, 60).U16(1);
                 w.F32(1).F32(2).F32(3).End();
                 w.Begin(0x0100).Str("padding after the object, inside the file").End();
                 w.End();
             });
         },
         [](const Loaded& m) {
             // The object itself is kept, with its name and no vertices; only the chunk inside it
             // is passed over.
             EXPECT_STREQ(OnlyObject(m).name, "obj");
             EXPECT_EQ(OnlyObject(m).vertexCount, 0);
             EXPECT_EQ(m.model.skippedChunks, 1);
             EXPECT_GT(m.model.firstSkippedAt, 0u);
         }},
        {"huge vertex count",
         [] {
             return File([](Chunks& w) {
                 // The chunk's length is right this time, but its count asks for 65535 vertices
                 // and there is data for one. The whole list is dropped, not cut down to the
                 // vertex that is there.
                 w.Begin(0x4000).Str("obj").Begin(0x4100).Begin(0x4110).U16(65535);
                 w.F32(1).F32(2).F32(3).End().End().End();
             });
         },
         [](const Loaded& m) {
             EXPECT_EQ(OnlyObject(m).vertexCount, 0);
             EXPECT_TRUE(OnlyObject(m).vertices.empty());
             EXPECT_EQ(m.model.skippedLists, 1);
             // The vertex list's data starts after the headers of the top
             // chunk (6), the version (10), the editor, object and mesh (6
             // each), the name "obj" (4) and its own (6): 44.
             EXPECT_EQ(m.model.PartialReadText(),
                       "1 list skipped: a count past its chunk's data at offset "
                       "44; read 1 object, 0 vertices, 0 faces");
         }},
        {"huge mapping count",
         [] { return MeshWith([](Chunks& w) { w.Begin(0x4140).U16(65535).F32(0).F32(0).End(); }); },
         [](const Loaded& m) {
             // The three vertices stay, but without the flag, so that the object is drawn without
             // mapping coordinates.
             EXPECT_FALSE(OnlyObject(m).hasTexCoords);
             EXPECT_EQ(m.model.skippedLists, 1);
         }},
        {"huge face count",
         [] {
             return MeshWith(
                 [](Chunks& w) { w.Begin(0x4120).U16(65535).U16(0).U16(1).U16(2).U16(0).End(); });
         },
         [](const Loaded& m) {
             EXPECT_EQ(OnlyObject(m).faceIndexCount, 0);
             EXPECT_EQ(OnlyObject(m).groupCount, 0);
             EXPECT_EQ(m.model.skippedLists, 1);
         }},
        {"huge face group count",
         [] {
             return FacesWithGroup({0, 1, 2}, {0}, 65535);
         },
         [](const Loaded& m) {
             // The group stays in the list with no indices, so it draws nothing but still counts.
             ASSERT_EQ(OnlyObject(m).groupCount, 1);
             EXPECT_EQ(OnlyObject(m).groups[0].indexCount, 0);
             EXPECT_EQ(m.model.skippedLists, 1);
         }},
        {"face index past the vertices",
         [] {
             // With three vertices, index 3 is the first one out of range. The first and last
             // faces each have a bad corner and are dropped whole; only the middle one, 2, 1, 0,
             // stays, in the face list and in the group.
             return FacesWithGroup({0, 1, 3, 2, 1, 0, 0, 65535, 1}, {0, 1, 2}, 3);
         },
         [](const Loaded& m) {
             const Object3DS& object = OnlyObject(m);
             EXPECT_EQ(object.faces, (std::vector<std::uint16_t>{2, 1, 0}));
             ASSERT_EQ(object.groupCount, 1);
             EXPECT_EQ(object.groups[0].indices, (std::vector<std::uint16_t>{2, 1, 0}));
             // Only the kept face shapes the normals.
             ExpectNormal(object, 0, 0, 0, -1);
         }},
        {"face group entry past the faces",
         [] {
             // Two faces make 0 and 1 the valid entries. 2 and 65535 are left out, and the valid
             // ones around them are kept in their order.
             return FacesWithGroup({0, 1, 2, 2, 1, 0}, {0, 2, 65535, 1}, 4);
         },
         [](const Loaded& m) {
             ASSERT_EQ(OnlyObject(m).groupCount, 1);
             EXPECT_EQ(OnlyObject(m).groups[0].indices,
                       (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 0}));
         }},
        {"mapping count differs from vertex count",
         [] {
             return MeshWith([](Chunks& w) { w.Begin(0x4140).U16(1).F32(0.5f).F32(0.5f).End(); });
         },
         [](const Loaded& m) {
             // One pair is stored for three vertices. The rest is filled with zeros, so the array
             // has the six floats the vertex count calls for.
             EXPECT_EQ(OnlyObject(m).texCoords, (std::vector<float>{0.5f, 0.5f, 0, 0, 0, 0}));
         }},
        {"second vertex list drops faces made for the first",
         [] {
             // One object with two mesh chunks. The faces of the first use vertices 0 to 2, but
             // the second list leaves only vertex 0, so keeping them would index past the array.
             return File([](Chunks& w) {
                 Mesh mesh = Triangle();
                 w.Begin(0x4000).Str("obj");
                 w.Begin(0x4100);
                 WriteVertices(w, mesh);
                 WriteFaces(w, mesh);
                 w.End();
                 w.Begin(0x4100);
                 WriteVertices(w, {{1, 1, 1}, {}, {}, {}, false});
                 w.End();
                 w.End();
             });
         },
         [](const Loaded& m) {
             EXPECT_EQ(OnlyObject(m).vertexCount, 1);
             EXPECT_EQ(OnlyObject(m).groupCount, 0);
         }},
        {"unterminated long names",
         [] {
             return File([](Chunks& w) {
                 // No zero byte ends either name, so the end of the chunk has to. The material's
                 // 300 letters must not run on into the object behind it.
                 w.Begin(0xAFFF).Begin(0xA000);
                 for (int i = 0; i < 300; ++i)
                     w.U8('M');
                 w.End().End();
                 w.Begin(0x4000);
                 for (int i = 0; i < 200; ++i)
                     w.U8('O');
                 w.End();
             });
         },
         [](const Loaded& m) {
             EXPECT_EQ(std::string(OnlyObject(m).name), std::string(79, 'O'));
             ASSERT_EQ(m.model.materialCount, 1);
             EXPECT_EQ(std::string(m.model.materials[0].name), std::string(79, 'M'));
         }},
        {"unterminated map name",
         [] {
             return File([](Chunks& w) {
                 // A hundred letters without a terminating zero or an extension. The material ends
                 // up flagged as having a texture, with none to point at.
                 w.Begin(0xAFFF).Begin(0xA200).Begin(0xA300);
                 for (int i = 0; i < 100; ++i)
                     w.U8('a');
                 w.End().End().End();
             });
         },
         [](const Loaded& m) {
             ASSERT_EQ(m.model.materialCount, 1);
             EXPECT_TRUE(m.model.materials[0].hasTexture);
             EXPECT_EQ(m.model.materials[0].texture, nullptr);
         }},
        {"editor nested in the editor is not read",
         [] {
             return File([](Chunks& w) {
                 w.Begin(0x3D3D);
                 WriteObject(w, "inner", Triangle());
                 w.End();
             });
         },
         ExpectEmpty},
    };
    for (const BrokenCase& c : cases) {
        const Loaded m(c.build());
        SCOPED_TRACE(c.name);
        // A failed ASSERT in a case leaves only that case's function, so the check below and the
        // remaining cases still run.
        c.expect(m);
        ExpectDrawable(m.model, c.name);
    }
}

// A second editor chunk is read as part of the first: its materials join
// the materials (so the first editor's groups find them), its objects the objects.
TEST(Model3ds, SecondEditorChunkAddsToTheFirst)
{
    // Built by hand because File writes a single editor chunk. The first End after "one" closes
    // that editor, and the next one opens beside it in the main chunk.
    Chunks w;
    w.Begin(0x4D4D).Begin(0x3D3D);
    WriteMaterial(w, "first", Grey);
    Mesh mesh = Triangle();
    // The group's material is written only in the second editor, so the name can be found only if
    // the materials of both are read before any object.
    mesh.groups = {{"second", {0}}};
    WriteObject(w, "one", mesh);
    w.End().Begin(0x3D3D);
    WriteObject(w, "two", Triangle());
    WriteMaterial(w, "second", Grey);
    w.End().End();
    const Loaded m(w.bytes);
    ASSERT_EQ(m.model.objectCount, 2);
    ASSERT_EQ(m.model.materialCount, 2);
    EXPECT_STREQ(m.model.objects[1].name, "two");
    EXPECT_STREQ(m.model.materials[1].name, "second");
    EXPECT_EQ(m.model.objects[0].groups[0].material, 1);
    // The numbering of colour textures runs on across the editors and does not start again at 0.
    EXPECT_NE(m.Registered("1_3DS"), nullptr);
    EXPECT_EQ(m.model.skippedChunks, 0); // a whole file passes nothing over
    EXPECT_EQ(m.model.skippedLists, 0);
    EXPECT_EQ(m.model.PartialReadText(), "");
}

TEST(Model3ds, FileThatCannotBeOpenedLeavesModelEmpty)
{
    auto registry = MakeFakeRegistry();
    Model3DS model;
    model.Load("no/such/folder/model.3ds", registry.get());
    EXPECT_EQ(model.objectCount, 0);
    EXPECT_EQ(model.materialCount, 0);
    EXPECT_TRUE(model.objects.empty());
    EXPECT_TRUE(model.materials.empty());
    // No material was read, so no colour texture may have been registered either.
    EXPECT_EQ(registry->Get("0_3DS"), nullptr);
}

// Every prefix of a file cuts its top chunk short, so nothing is read; with
// the outer lengths mended to the cut, the inner chunks are cut instead.
TEST(Model3ds, TruncatedFilesLoadSafely)
{
    const Bytes whole = RichFile();
    // Stops one byte short of the whole file; the uncut file is loaded after the loop.
    for (size_t size = 0; size < whole.size(); ++size) {
        const std::string what = "cut at " + std::to_string(size);
        Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        {
            const Loaded m(cut);
            EXPECT_TRUE(m.model.objects.empty()) << what;
            EXPECT_TRUE(m.model.materials.empty()) << what;
        }
        // 22 is where the editor's header ends. Any shorter and mending its length would write
        // past the end of the bytes.
        if (size >= 22) {
            // The version chunk takes bytes 6 to 15; the editor starts at 16.
            Chunks mended;
            mended.bytes = cut;
            // Offset 2 is the main chunk's length and 18 the editor's, two bytes behind its start
            // at 16. Each length is counted from its own chunk's start, so a cut at 100 gives 100
            // and 84.
            mended.Put32(2, static_cast<std::uint32_t>(size));
            mended.Put32(18, static_cast<std::uint32_t>(size - 16));
            const Loaded m(mended.bytes);
            ExpectDrawable(m.model, what + ", mended");
        }
    }
    // Shows that the file being cut is sound, so the empty results above come from the cuts and
    // not from the file.
    const Loaded m(whole);
    EXPECT_EQ(m.model.objectCount, 2);
}

// Random damage to a sound file never breaks what the renderer relies on.
TEST(Model3ds, DamagedFilesStayDrawable)
{
    const Bytes whole = RichFile();
    // A fixed seed, so that a failing round number points at the same damage when the test is run
    // again.
    std::mt19937 random(3);
    // Both ends of the range are included, hence the last valid index and not the size.
    std::uniform_int_distribution<size_t> at(0, whole.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), hits(1, 6);
    for (int i = 0; i < 3000; ++i) {
        Bytes damaged = whole;
        // The number of hits is drawn once per round, from 1 to 6. Two of them may land on the
        // same byte, and a hit may write the value already there.
        for (int h = hits(random); h > 0; --h)
            damaged[at(random)] = static_cast<unsigned char>(byte(random));
        const Loaded m(damaged);
        ExpectDrawable(m.model, "damage " + std::to_string(i));
        // ExpectDrawable can only end itself, so the loop has to stop here; otherwise one fault
        // could be reported for thousands of rounds.
        if (HasFatalFailure())
            return;
    }
}

// The generated molecule, against what its generator writes: twelve atoms
// (UV spheres of 17 by 13 vertices) and one object of twelve bond cylinders
// (13 by 2 vertices each), four materials of which only carbon has a map.
TEST(Model3ds, GeneratedMolecule)
{
    const char* const path = "data/3ds/molecyle.3ds";
    // GTEST_SKIP returns from the test, so everything below can count on the file being there.
    if (std::FILE* file = std::fopen(path, "rb"))
        std::fclose(file);
    else
        GTEST_SKIP() << path << " is made by the build (generate_assets); run from the source tree";
    auto registry = MakeFakeRegistry();
    Model3DS model;
    model.Load(path, registry.get());
    EXPECT_EQ(model.directory, "data/3ds/");

    ASSERT_EQ(model.materialCount, 4);
    const char* const materialNames[] = {"carbon", "oxygen", "hydrogen", "bond"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(model.materials[i].name, materialNames[i]);
    const FakeTexture* map = AsFake(registry->Get("atom.png"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->path, "data/3ds/atom.png");
    // The colours of materials 1 to 3, hence the i - 1 below. Carbon, at 0, is left out because it
    // uses its map.
    const unsigned char colours[3][3] = {{220, 40, 40}, {235, 235, 240}, {150, 150, 150}};
    for (int i = 1; i < 4; ++i) {
        const FakeTexture* colour = AsFake(registry->Get((std::to_string(i) + "_3DS").c_str()));
        ASSERT_NE(colour, nullptr) << i;
        EXPECT_EQ(std::memcmp(colour->rgb, colours[i - 1], 3), 0) << i;
    }

    ASSERT_EQ(model.objectCount, 13);
    const char* const objectNames[] = {"C1", "C2", "C3",  "C4",  "C5",  "C6",   "O7",
                                       "H8", "H9", "O10", "H11", "H12", "bonds"};
    // Indices into the material names above, one per object in file order: O7 and O10 use 1,
    // oxygen, and the bonds use 3.
    const int objectMaterials[] = {0, 0, 0, 0, 0, 0, 1, 2, 2, 1, 2, 2, 3};
    // The bounds of the whole molecule, gathered over all the objects in the loop. They start
    // inside out, so the first vertex sets both.
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 13; ++i) {
        const Object3DS& object = model.objects[i];
        SCOPED_TRACE(objectNames[i]);
        EXPECT_STREQ(object.name, objectNames[i]);
        const bool bonds = i == 12;
        // 312 vertices for the bonds and 221 for an atom. The index counts are 3 * 288 = 864 and 3
        // * 384 = 1152.
        EXPECT_EQ(object.vertexCount, bonds ? 12 * 26 : 17 * 13);
        EXPECT_EQ(object.faceIndexCount, 3 * (bonds ? 12 * 24 : 16 * 12 * 2));
        EXPECT_TRUE(object.hasTexCoords);
        ASSERT_EQ(object.groupCount, 1);
        EXPECT_EQ(object.groups[0].material, objectMaterials[i]);
        // The single group lists each face in order, so its indices are the same as the object's
        // face list.
        EXPECT_EQ(object.groups[0].indices, object.faces);
        for (int v = 0; v < object.vertexCount; ++v)
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], object.vertices[v * 3 + k]);
                high[k] = std::max(high[k], object.vertices[v * 3 + k]);
            }
        // Skipped only after the bounds are taken, so the bonds count towards the molecule's size
        // but not towards the test of sphere normals.
        if (bonds)
            continue;
        // A sphere's smooth normals point straight out from its centre,
        // except at a pole vertex that only degenerate faces touch.
        float centre[3];
        // The middle between the lowest and highest vertex on each axis. It is the centre because
        // the sphere's vertices reach equally far to both sides.
        for (int k = 0; k < 3; ++k) {
            float a = 1e9f, b = -1e9f;
            for (int v = 0; v < object.vertexCount; ++v) {
                a = std::min(a, object.vertices[v * 3 + k]);
                b = std::max(b, object.vertices[v * 3 + k]);
            }
            centre[k] = (a + b) / 2;
        }
        int radial = 0;
        for (int v = 0; v < object.vertexCount; ++v) {
            const float* p = &object.vertices[v * 3];
            const float* n = &object.normals[v * 3];
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // The normal of a vertex that only flat faces touch. It has no direction to compare,
            // and the count after the loop limits how many there may be.
            if (length == 0.0f)
                continue;
            EXPECT_NEAR(length, 1.0f, 1e-5f);
            const float d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
            const float distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // The normal has unit length already, so dividing by the distance alone gives the
            // cosine.
            const float cosine = (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / distance;
            // The absolute value accepts normals pointing in or out, so this checks the line, not
            // the side. 0.95 allows about 18 degrees, as normals summed from flat faces only come
            // near the true radius.
            EXPECT_GT(std::fabs(cosine), 0.95f) << "vertex " << v;
            ++radial;
        }
        // At most two of the 221 vertices may have a zero normal. Without this, a model whose
        // normals were all zero would pass the loop unchecked.
        EXPECT_GE(radial, object.vertexCount - 2);
    }
    // File x is model x; file z (up, hydrogens at +-0.35 with radius 0.22) is
    // model y; file y (hydrogens at 1.6 sin 60 degrees) is model -z; the
    // oxygens (radius 0.34) sit on the x axis at +-1.75.
    const float reach[3] = {1.75f + 0.34f, 0.35f + 0.22f, 1.6f * std::sin(3.14159265f / 3) + 0.22f};
    // The reach is 2.09, 0.57 and about 1.606. The molecule is symmetric about the origin, so the
    // low end of each axis is the high end with its sign turned.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(high[k], reach[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(low[k], -reach[k], 1e-4f) << "axis " << k;
    }
    ExpectDrawable(model, path);
}

} // namespace
