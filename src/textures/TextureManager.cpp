// Texture registry.
#include "textures/TextureManager.h"

#include "textures/AviTexture.h"
#include "textures/PngTexture.h"
#include "textures/RawTexture.h"

#include <cstring>
#include <epoxy/gl.h>

TextureManager::~TextureManager()
{
    for (auto& entry : textures)
        delete entry.second;
    for (Texture* texture : replaced)
        delete texture;
}

Texture* TextureManager::Get(const char* name) const
{
    const auto found = textures.find(name);
    return found == textures.end() ? nullptr : found->second;
}

std::string TextureManager::Extension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    return dot ? std::string(dot + 1) : std::string(path);
}

bool TextureManager::LoadTexture(const char* name, const char* path)
{
    const std::string extension = Extension(path);
    Texture* texture = nullptr;
    if (extension == "png")
        texture = new PngTexture;
    else if (extension == "avi")
        texture = new AviTexture;
    if (!texture)
        return false;
    texture->Load(path); // a texture that failed to load is registered all the same
    Register(name, texture);
    return true;
}

Texture* TextureManager::CreateColorTexture(const char* name, unsigned char r, unsigned char g,
                                            unsigned char b)
{
    unsigned char pixels[12];
    for (int i = 0; i < 4; ++i) {
        pixels[i * 3] = r;
        pixels[i * 3 + 1] = g;
        pixels[i * 3 + 2] = b;
    }
    auto* texture = new RawTexture;
    texture->Create(2, 3, GL_REPEAT);
    texture->Bind();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    Register(name, texture);
    return texture;
}

void TextureManager::Register(const char* name, Texture* texture)
{
    Texture*& slot = textures[name];
    if (slot)
        replaced.push_back(slot);
    slot = texture;
}
