// The script host of the presentation run: line errors as "Error" boxes,
// each as FILE:LINE: MESSAGE with the line and the note that says why, as the
// checker prints them; pictures and clips into the demo's registry, the music
// player, the window caption. Built by the demo from what the entry point
// hands it.
// Does not: read or check the script (the script does), or own the music
// player or the window.
#pragma once

#include "platform/ErrorBox.h"
#include "platform/PlatformProject.h"
#include "script/ScriptHost.h"

#include <map>
#include <string>
#include <utility>

class GLWindow;
class VelSounds;

class PresentationHost final : public ScriptHost {
public:
    // Without a music player the music is only named (MusicPath).
    // scriptPath names the script in messages, as the user would type it.
    // Errors are shown through showError.
    // The music is read from project.
    PresentationHost(GLWindow& window, VelSounds* sounds, const char* scriptPath,
                     ErrorBox showError, const ProjectFolder& project)
        : window(window), sounds(sounds), scriptPath(scriptPath), showError(std::move(showError)),
          project(project)
    {
    }

    // An error's box waits for its note, and is shown before anything else
    // the script asks for, or by ShowPendingError once the load is over.
    void LineError(const char* message, int lineNumber, const char* line) override;
    void LineNote(const char* message, int lineNumber, const char* line) override;
    bool WantsNotes() const override { return true; }
    void ShowPendingError();
    void LoadImage(TextureManager* textures, const char* handle, const char* path,
                   const LinePlace& place) override;
    void LoadMusic(const char* path, const LinePlace& place) override;
    void SeekMusic(unsigned ms) override;
    void SetTitle(const char* text) override;

    // The file of the last LoadMusic line (empty without one).
    const std::string& MusicPath() const { return musicPath; }
    // Each picture or clip loaded, handle to file (in the project).
    const std::map<std::string, std::string>& LoadedImages() const { return loadedImages; }

    // While set (reading the script again), a picture or clip whose handle
    // and file are the ones loaded before, and the music file loaded before,
    // are kept instead of being read again; a new file that cannot be read
    // keeps the one there was, shows no box, and says why in TakeProblems.
    void KeepLoaded(bool keep) { keepLoaded = keep; }
    // What could not be read while KeepLoaded was set, as FILE: MESSAGE
    // lines, once.
    std::string TakeProblems();

private:
    GLWindow& window;
    VelSounds* sounds;
    const char* scriptPath;
    ErrorBox showError;
    const ProjectFolder& project;
    std::string pendingError;
    std::string musicPath;
    std::string problems;                            // files not read while keepLoaded
    std::map<std::string, std::string> loadedImages; // handle -> file
    bool keepLoaded = false;
};
