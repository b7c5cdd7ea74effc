// Texture registry.
#include "textures/TextureManager.h"

#include "platform/PlatformFileKind.h"
#include "platform/PlatformProject.h"
#include "textures/Texture.h"

#include <cassert>
#include <cstdio>
#include <cstring>

// Maps names to textures and lets a name pass to a newer texture while pointers from Get to the
// older one stay valid. Loading and reloading both ask KindOf for the kind, have the factory make
// the texture and hand it to Register, which moves a displaced one to the replaced list until
// FreeReplaced or destruction.
TextureManager::TextureManager(std::unique_ptr<TextureFactory> maker, ProjectFolder folder)
    : factory(std::move(maker)), project(std::move(folder))
{
    assert(factory && "TextureManager needs a factory: MakeGLTextureFactory() for GL textures");
}

// Destroyed in ascending name order, then the ones that lost their names.
TextureManager::~TextureManager()
{
    // Members are destroyed in reverse order of declaration, so without these explicit steps the
    // replaced textures would go before the named ones.
    for (auto& entry : textures)
        entry.second.reset();
    replaced.clear();
}

Texture* TextureManager::Get(const char* name) const
{
    const auto found = textures.find(name);
    return found == textures.end() ? nullptr : found->second.get();
}

std::string_view TextureManager::Extension(const char* path) { return PictureExtension(path); }

std::string TextureManager::KindOf(const char* path) const
{
    std::string extension(Extension(path));
    if (extension != "png" && extension != "avi")
        return extension;
    const FileKind named = extension == "png" ? FileKindPng : FileKindAvi;
    const FileKind actual = PlatformSniffFileKind(project.In(path).c_str());
    // Content that is not recognised leaves the extension in charge; a clip named intro.png gets
    // past this test and returns "avi".
    if (actual == FileKindUnknown || actual == named)
        return extension;
    std::fprintf(stderr, "%s: a %s, not a %s: it plays as a %s\n", project.In(path).c_str(),
                 FileKindNoun(actual), FileKindNoun(named), FileKindNoun(actual));
    return actual == FileKindPng ? "png" : "avi";
}

bool TextureManager::LoadTexture(const char* name, const char* path)
{
    std::unique_ptr<Texture> texture = factory->MakeForExtension(KindOf(path));
    if (!texture)
        return false;
    // A texture that failed to load is registered all the same.
    texture->Load(project.In(path).c_str());
    Register(name, std::move(texture));
    return true;
}

Texture* TextureManager::CreateColorTexture(const char* name, unsigned char r, unsigned char g,
                                            unsigned char b)
{
    std::unique_ptr<Texture> texture = factory->MakeColor(r, g, b);
    // Taken before the move empties the unique_ptr; the registry owns the texture and the caller
    // only borrows it.
    Texture* made = texture.get();
    Register(name, std::move(texture));
    return made;
}

bool TextureManager::ReloadTexture(const char* name, const char* path, std::string& why)
{
    const std::string file = project.In(path);
    std::unique_ptr<Texture> texture = factory->MakeForExtension(KindOf(path));
    if (!texture) {
        why = file + ": neither a picture nor a clip (.png or .avi)";
        return false;
    }
    std::string reason;
    // Loading comes before registering: on failure the new texture is dropped here and the name
    // keeps its old one.
    if (!texture->LoadQuietly(file.c_str(), reason)) {
        why = file + ": " + (reason.empty() ? std::string("cannot be read") : reason);
        return false;
    }
    Register(name, std::move(texture));
    return true;
}

void TextureManager::RewindClips()
{
    for (auto& entry : textures)
        entry.second->Rewind();
    // Replaced clips may still be held and drawn, so they rewind too.
    for (auto& texture : replaced)
        texture->Rewind();
}

void TextureManager::FreeReplaced() { replaced.clear(); }

void TextureManager::Register(const char* name, std::unique_ptr<Texture> texture)
{
    // A new name gets an empty slot here, so only a name already in use sends a texture to
    // replaced.
    std::unique_ptr<Texture>& slot = textures[name];
    if (slot)
        replaced.push_back(std::move(slot));
    slot = std::move(texture);
}
