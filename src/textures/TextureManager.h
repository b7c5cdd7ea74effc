// The registry of named textures. It owns every texture it made; the
// pointers it hands out stay valid as long as it lives, also after a name
// has been given to a newer texture.
#pragma once

#include <map>
#include <string>
#include <vector>

class Texture;

class TextureManager {
public:
    TextureManager() = default;
    virtual ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    Texture* Get(const char* name) const;
    // The kind follows the extension after the last '.': "png" or "avi",
    // exactly; any other extension registers nothing and returns false.
    bool LoadTexture(const char* name, const char* path);
    Texture* CreateColorTexture(const char* name, unsigned char r, unsigned char g,
                                unsigned char b);

    // The extension as the registry reads it (the whole path without a '.').
    static std::string Extension(const char* path);

private:
    void Register(const char* name, Texture* texture);

    std::map<std::string, Texture*> textures;
    std::vector<Texture*> replaced; // outlived their names; still owned
};
