// Boxes, registry, music and caption for the script of the presentation.
#include "app/PresentationHost.h"

#include "app/Globals.h"
#include "gl/GLWindow.h"
#include "sound/VelSounds.h"
#include "textures/TextureManager.h"

#include <string>

// Carries out what a script asks of its surroundings: boxes for line errors, textures, music and
// the window caption. It remembers which file each handle and the music came from, so that with
// keepLoaded set a repeated request loads nothing again. Without a player, music calls load and
// seek nothing.
void PresentationHost::LineError(const char* message, int lineNumber, const char* line)
{
    const std::string text =
        std::string(message) + " on line " + std::to_string(lineNumber) + ":\n" + line;
    ShowError(text.c_str());
}

void PresentationHost::LoadImage(TextureManager* textures, const char* handle, const char* path)
{
    if (!textures)
        return;
    auto loaded = loadedImages.find(handle);
    if (keepLoaded && loaded != loadedImages.end() && loaded->second == path &&
        textures->Get(handle))
        return;
    // Recorded only on success, so a failed picture is tried again.
    if (textures->LoadTexture(handle, path))
        loadedImages[handle] = path;
}

void PresentationHost::LoadMusic(const char* path)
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
