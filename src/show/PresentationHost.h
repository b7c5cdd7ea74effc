// The script host of the presentation run: line errors as "Error" boxes,
// pictures and clips into the demo's registry, the music player, the window
// caption. Built by the demo from what the entry point hands it.
// Does not: read or check the script (the script does), or own the music
// player or the window.
#pragma once

#include "script/ScriptHost.h"

#include <map>
#include <string>

class GLWindow;
class VelSounds;

class PresentationHost final : public ScriptHost {
public:
    // Without a music player the music is only named (MusicPath).
    PresentationHost(GLWindow& window, VelSounds* sounds) : window(window), sounds(sounds) {}

    void LineError(const char* message, int lineNumber, const char* line) override;
    void LoadImage(TextureManager* textures, const char* handle, const char* path,
                   const LinePlace& place) override;
    void LoadMusic(const char* path, const LinePlace& place) override;
    void SeekMusic(unsigned ms) override;
    void SetTitle(const char* text) override;

    // The file of the last LoadMusic line (empty without one).
    const std::string& MusicPath() const { return musicPath; }

    // While set (reading the script again), a picture or clip whose handle
    // and file are the ones loaded before, and the music file loaded before,
    // are kept instead of being read again.
    void KeepLoaded(bool keep) { keepLoaded = keep; }

private:
    GLWindow& window;
    VelSounds* sounds;
    std::string musicPath;
    std::map<std::string, std::string> loadedImages; // handle -> file
    bool keepLoaded = false;
};
