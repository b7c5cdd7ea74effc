// libFuzzer target for the 3DS reader: any bytes must load without a crash,
// a hang or a stray read or write (build with -fsanitize=fuzzer,address,undefined),
// into a model whose arrays and indices the renderer can use as they stand.
// Seeds: tests/fuzz/corpus/model3ds (made by Model3dsSeeds.py).
#include "unit/FakeTextures.h"

#include "model/Model3DS.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// What Render reads without checking; a broken promise is a finding.
void Require(bool promise)
{
    if (!promise)
        std::abort();
}

void CheckDrawable(const Model3DS& model)
{
    Require(model.objectCount == static_cast<int>(model.objects.size()));
    Require(model.materialCount == static_cast<int>(model.materials.size()));
    for (const Material3DS& material : model.materials)
        Require(std::memchr(material.name, 0, sizeof material.name) != nullptr);
    for (const Object3DS& object : model.objects) {
        Require(std::memchr(object.name, 0, sizeof object.name) != nullptr);
        const auto vertexCount = static_cast<size_t>(object.vertexCount);
        Require(object.vertices.size() == vertexCount * 3);
        Require(object.normals.size() == vertexCount * 3);
        Require(!object.hasTexCoords || object.texCoords.size() == vertexCount * 2);
        Require(object.faceIndexCount == static_cast<int>(object.faces.size()));
        for (std::uint16_t index : object.faces)
            Require(index < vertexCount);
        Require(object.groupCount == static_cast<int>(object.groups.size()));
        for (const FaceGroup& group : object.groups) {
            Require(group.indexCount == static_cast<int>(group.indices.size()));
            for (std::uint16_t index : group.indices)
                Require(index < vertexCount);
            Require(group.material >= -1 && group.material < model.materialCount);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    auto registry = MakeFakeRegistry();
    Model3DS model;
    model.LoadFromMemory(data, size, "models/", registry.get());
    CheckDrawable(model);
    return 0;
}
