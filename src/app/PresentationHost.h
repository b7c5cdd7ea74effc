// The script host of the presentation run: line errors as "Error" boxes,
// pictures and clips into the demo's registry, the music player, the window
// caption. Built by the demo from what the entry point hands it.
#pragma once

#include "script/ScriptHost.h"

#include <string>

class GLWindow;
class VelSounds;

class PresentationHost final : public ScriptHost {
public:
    // Without a music player the music is only named (MusicPath).
    PresentationHost(GLWindow& window, VelSounds* sounds) : window(window), sounds(sounds) {}

    void LineError(const char* message, int lineNumber, const char* line) override;
    void LoadImage(TextureManager* textures, const char* handle, const char* path) override;
    void LoadMusic(const char* path) override;
    void SeekMusic(unsigned ms) override;
    void SetTitle(const char* text) override;

    // The file of the last LoadMusic line (empty without one).
    const std::string& MusicPath() const { return musicPath; }

private:
    GLWindow& window;
    VelSounds* sounds;
    std::string musicPath;
};
