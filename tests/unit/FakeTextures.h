// A texture registry whose textures touch no GL: what a test needs to run
// an effect's Init and Update, or a reader that registers textures, without
// a window. Each texture remembers how it was made; a file whose name holds
// "unreadable" fails to load, as a broken one would.
#pragma once

#include "textures/Texture.h"
#include "textures/TextureFactory.h"
#include "textures/TextureManager.h"

#include <memory>
#include <string>

class FakeTexture final : public Texture {
public:
    ~FakeTexture() override { ++destroyed; }
    bool Load(const char* file) override
    {
        path = file;
        return true;
    }
    bool LoadQuietly(const char* file, std::string& why) override
    {
        path = file;
        const bool readable = path.find("unreadable") == std::string::npos;
        why = readable ? "" : "not a picture (fake)";
        return readable;
    }
    bool Release() override { return true; }
    void Bind() override { ++binds; }

    std::string kind; // "png", "avi" or "color"
    std::string path; // the path Load was given
    unsigned char rgb[3] = {};
    int binds = 0;
    static inline int destroyed = 0; // fake textures destroyed by any test so far
};

class FakeTextureFactory final : public TextureFactory {
public:
    std::unique_ptr<Texture> MakeForExtension(const std::string& extension) override
    {
        if (extension != "png" && extension != "avi")
            return nullptr;
        auto texture = std::make_unique<FakeTexture>();
        texture->kind = extension;
        return texture;
    }
    std::unique_ptr<Texture> MakeColor(unsigned char r, unsigned char g, unsigned char b) override
    {
        auto texture = std::make_unique<FakeTexture>();
        texture->kind = "color";
        texture->rgb[0] = r;
        texture->rgb[1] = g;
        texture->rgb[2] = b;
        texture->width = texture->height = 2;
        return texture;
    }
};

inline std::unique_ptr<TextureManager> MakeFakeRegistry()
{
    return std::make_unique<TextureManager>(std::make_unique<FakeTextureFactory>());
}

inline FakeTexture* AsFake(Texture* texture) { return dynamic_cast<FakeTexture*>(texture); }
