// Boxes, registry, music and caption for the script of the presentation.
#include "show/PresentationHost.h"

#include "gl/GLWindow.h"
#include "show/ShowError.h"
#include "sound/VelSounds.h"
#include "textures/TextureManager.h"

#include <string>

void PresentationHost::LineError(const char* message, int lineNumber, const char* line)
{
    std::string shown = line;
    if (shown.size() > ShownLineLength)
        shown = shown.substr(0, ShownLineLength) + "...";
    const std::string text =
        std::string(message) + " on line " + std::to_string(lineNumber) + ":\n" + shown;
    ShowError(text.c_str());
}

void PresentationHost::LoadImage(TextureManager* textures, const char* handle, const char* path,
                                 const LinePlace&)
{
    if (!textures)
        return;
    auto loaded = loadedImages.find(handle);
    if (keepLoaded && loaded != loadedImages.end() && loaded->second == path &&
        textures->Get(handle))
        return;
    if (textures->LoadTexture(handle, path))
        loadedImages[handle] = path;
}

void PresentationHost::LoadMusic(const char* path, const LinePlace&)
{
    if (keepLoaded && musicPath == path)
        return;
    musicPath = path;
    if (sounds)
        sounds->LoadStream(path);
}

void PresentationHost::SeekMusic(unsigned ms)
{
    if (sounds)
        sounds->Seek(ms);
}

void PresentationHost::SetTitle(const char* text) { window.SetTitle(text); }
