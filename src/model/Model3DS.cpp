// Loading a 3DS model: the path, the file's bytes, and what follows the
// chunk walk (unit normals, colour textures for materials without a map).
// Drawing is in Model3DSRender.cpp.
#include "model/Model3DS.h"

#include "model/Model3DSReader.h"
#include "platform/PlatformProject.h"
#include "textures/TextureManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The whole top chunk, or as much of it as the file holds. Nothing past the
// top chunk is ever read, so nothing past it is loaded (a stream that never
// ends is read no further than its first chunk's length).
bool ReadFile(const char* path, std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bytes.resize(6);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    if (bytes.size() == 6) {
        const size_t length = static_cast<size_t>(bytes[2]) | static_cast<size_t>(bytes[3]) << 8 |
                              static_cast<size_t>(bytes[4]) << 16 |
                              static_cast<size_t>(bytes[5]) << 24;
        // Grown by what arrives, not by what the header claims.
        const size_t step = 1 << 16;
        while (bytes.size() < length) {
            const size_t had = bytes.size();
            const size_t more = std::min(step, length - had);
            bytes.resize(had + more);
            const size_t got = std::fread(bytes.data() + had, 1, more, file);
            bytes.resize(had + got);
            if (got < more)
                break;
        }
    }
    std::fclose(file);
    return true;
}

} // namespace

std::string Model3DS::Unquote(const char* path)
{
    const std::string text = path ? path : "";
    const size_t first = text.find_first_not_of('"');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find('"', first) - first);
}

std::string Model3DS::DirectoryOf(const std::string& path)
{
    const size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

void Model3DS::Load(const char* path, TextureManager* registry)
{
    textures = registry;
    const std::string file = Unquote(path);
    directory = DirectoryOf(file);
    std::vector<unsigned char> bytes;
    // The materials' pictures are named relative to the model's folder in the
    // project; the registry finds them in the project itself.
    const std::string opened = registry ? registry->Project().In(file.c_str()) : file;
    if (!ReadFile(opened.c_str(), bytes))
        return;
    Parse(bytes.data(), bytes.size());
}

void Model3DS::Clear()
{
    objects.clear();
    materials.clear();
    objectCount = 0;
    materialCount = 0;
    skippedChunks = 0;
    firstSkippedAt = 0;
    skippedLists = 0;
    firstSkippedListAt = 0;
    buffers.Release();
}

void Model3DS::LoadFromMemory(const unsigned char* data, size_t size, const char* modelDirectory,
                              TextureManager* registry)
{
    textures = registry;
    directory = modelDirectory ? modelDirectory : "";
    Parse(data, size);
}

void Model3DS::Parse(const unsigned char* data, size_t size)
{
    assert(objects.empty() && materials.empty() &&
           "A Model3DS loads one file: make a new model for another one");
    if (!data)
        size = 0;
    Model3DSReader(*this, data, size).Read();
    NormaliseNormals();
    CreateColorTextures();
}

void Model3DS::NormaliseNormals()
{
    for (Object3DS& object : objects)
        for (size_t i = 0; i + 2 < object.normals.size(); i += 3) {
            float* n = &object.normals[i];
            float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A vertex in no face (or only in flat ones) keeps a zero normal.
            if (length == 0.0f)
                length = 1.0f;
            n[0] /= length;
            n[1] /= length;
            n[2] /= length;
        }
}

void Model3DS::CreateColorTextures()
{
    if (!textures)
        return;
    for (size_t i = 0; i < materials.size(); ++i) {
        Material3DS& material = materials[i];
        if (material.hasTexture)
            continue;
        const std::string name = std::to_string(i) + "_3DS";
        material.texture = textures->CreateColorTexture(name.c_str(), material.color[0],
                                                        material.color[1], material.color[2]);
        std::snprintf(material.textureName, sizeof material.textureName, "%s", name.c_str());
        material.hasTexture = true;
    }
}

void Model3DS::LookUpTextures()
{
    if (!textures)
        return;
    for (Material3DS& material : materials)
        if (material.textureName[0])
            material.texture = textures->Get(material.textureName);
}

std::string Model3DS::PartialReadText() const
{
    if (objectCount == 0 || (skippedChunks == 0 && skippedLists == 0))
        return {};
    char text[256];
    int used = 0;
    const auto say = [&](const char* format, auto... values) {
        if (used < static_cast<int>(sizeof text))
            used += std::snprintf(text + used, sizeof text - static_cast<size_t>(used), format,
                                  values...);
    };
    if (skippedChunks > 0)
        say("%d chunk%s skipped: past their parent at offset %zu", skippedChunks,
            skippedChunks == 1 ? "" : "s", firstSkippedAt);
    if (skippedLists > 0)
        say("%s%d list%s skipped: a count past its chunk's data at offset %zu",
            skippedChunks > 0 ? "; " : "", skippedLists, skippedLists == 1 ? "" : "s",
            firstSkippedListAt);
    long vertices = 0;
    long faces = 0;
    for (const Object3DS& object : objects) {
        vertices += object.vertexCount;
        faces += object.faceIndexCount / 3;
    }
    say("; read %d object%s, %ld vert%s, %ld face%s", objectCount, objectCount == 1 ? "" : "s",
        vertices, vertices == 1 ? "ex" : "ices", faces, faces == 1 ? "" : "s");
    return text;
}
