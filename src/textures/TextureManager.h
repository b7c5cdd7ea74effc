// The registry of named textures. It owns every texture it made; a texture
// whose name is given to a newer one is kept until FreeReplaced, which its
// owner calls once every holder has looked its pictures up again. The
// texture objects come from the factory it was built with (GL textures in
// the presentation).
// Does not: know who holds its pointers (the demo does), or choose a kind
// for a file whose extension is neither "png" nor "avi".
#pragma once

#include "platform/PlatformProject.h"
#include "textures/TextureFactory.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Texture;

class TextureManager {
public:
    // Files are read from project (by default the current folder).
    explicit TextureManager(std::unique_ptr<TextureFactory> factory,
                            ProjectFolder project = ProjectFolder());
    virtual ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    Texture* Get(const char* name) const;
    // The kind follows the extension after the last '.': "png" or "avi",
    // exactly; any other extension registers nothing and returns false. A
    // .png file that is a clip, or an .avi file that is a picture, plays as
    // what it is, and stderr says so.
    bool LoadTexture(const char* name, const char* path);
    // Reads path again for name, into a new texture that is registered only
    // when it loaded; else the texture registered stays, and why gets
    // "FILE: MESSAGE" (the file as opened, the loader's reason). No box, and
    // nothing on stderr but the note a file of the other kind gets.
    bool ReloadTexture(const char* name, const char* path, std::string& why);
    Texture* CreateColorTexture(const char* name, unsigned char r, unsigned char g,
                                unsigned char b);

    // Every clip back to its first frame (Texture::Rewind).
    void RewindClips();

    // Frees the textures that lost their names to newer ones (their clips'
    // threads and files, their GL textures): call it once nothing holds them,
    // that is after every effect has looked its pictures up again.
    void FreeReplaced();
    // How many replaced textures are kept until FreeReplaced.
    size_t ReplacedCount() const { return replaced.size(); }

    // The project its files are read from, for those that read files beside
    // the registry's (a model, a program).
    const ProjectFolder& Project() const { return project; }

    // The extension as the registry reads it (the whole path without a '.'),
    // a view into path.
    static std::string_view Extension(const char* path);

private:
    // The kind to make for path: its extension, or the other of "png" and
    // "avi" when the file's first bytes say it is that.
    std::string KindOf(const char* path) const;

    void Register(const char* name, std::unique_ptr<Texture> texture);

    std::unique_ptr<TextureFactory> factory;
    ProjectFolder project;
    std::map<std::string, std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Texture>> replaced; // outlived their names; freed by FreeReplaced
};
