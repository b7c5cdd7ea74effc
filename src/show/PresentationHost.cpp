// Boxes, registry, music and caption for the script of the presentation.
#include "show/PresentationHost.h"

#include "gl/GLWindow.h"
#include "sound/VelSounds.h"
#include "textures/TextureManager.h"

#include <string>
#include <string_view>
#include <utility>

void PresentationHost::LineError(const char* message, int lineNumber, const char* line)
{
    ShowPendingError();
    std::string shown = line;
    if (shown.size() > ShownLineLength)
        shown = shown.substr(0, ShownLineLength) + "...";
    pendingError = std::string(scriptPath) + ":" + std::to_string(lineNumber) + ": " + message +
                   "\n    " + shown;
}

void PresentationHost::LineNote(const char* message, int lineNumber, const char*)
{
    if (pendingError.empty())
        return;
    pendingError +=
        "\n" + std::string(scriptPath) + ":" + std::to_string(lineNumber) + ": note: " + message;
}

void PresentationHost::ShowPendingError()
{
    if (pendingError.empty())
        return;
    const std::string text = std::move(pendingError);
    pendingError.clear();
    showError(text.c_str());
}

void PresentationHost::LoadImage(TextureManager* textures, const char* handle, const char* path,
                                 const LinePlace&)
{
    ShowPendingError();
    if (!textures)
        return;
    auto loaded = loadedImages.find(handle);
    if (keepLoaded && loaded != loadedImages.end() && loaded->second == path &&
        textures->Get(handle))
        return;
    if (!keepLoaded) {
        if (textures->LoadTexture(handle, path))
            loadedImages[handle] = path;
        return;
    }
    // Named anew while the author works: the picture drawn stays until the
    // new file reads, and no box holds the editor. The file is followed all
    // the same, so that saving it mended brings it in.
    const std::string_view kind = TextureManager::Extension(path);
    if (kind != "png" && kind != "avi")
        return;
    loadedImages[handle] = path;
    std::string why;
    if (!textures->ReloadTexture(handle, path, why))
        problems += why + "\n";
}

void PresentationHost::LoadMusic(const char* path, const LinePlace&)
{
    ShowPendingError();
    if (keepLoaded && musicPath == path)
        return;
    musicPath = path;
    if (!sounds)
        return;
    if (!keepLoaded) {
        sounds->LoadStream(project.In(path).c_str());
        return;
    }
    // Music that replaces the playing one while the script is read again
    // plays at once (the reload then moves it to the moment); one that
    // cannot be read leaves the old one playing, with no box.
    std::string why;
    if (sounds->LoadStream(project.In(path).c_str(), why))
        sounds->Play();
    else
        problems += why + "\n";
}

std::string PresentationHost::TakeProblems()
{
    std::string taken = std::move(problems);
    problems.clear();
    return taken;
}

void PresentationHost::SeekMusic(unsigned ms)
{
    ShowPendingError();
    if (sounds)
        sounds->Seek(ms);
}

void PresentationHost::SetTitle(const char* text)
{
    ShowPendingError();
    window.SetTitle(text);
}
