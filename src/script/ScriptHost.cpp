// The host the presentation runs with: message boxes, the texture registry,
// the music player and the window caption.
#include "script/ScriptHost.h"

#include "app/Globals.h"
#include "gl/GLWindow.h"
#include "sound/VelSounds.h"
#include "textures/TextureManager.h"

#include <string>

namespace {

// Passes the script's requests on to the program's shared services: errors become one text for
// ShowError, pictures go to the given texture manager, and music and caption calls go to
// GetSounds() and GetWindow(). The class holds no data, so the single instance behind
// DefaultScriptHost can serve every caller.
class PresentationHost final : public ScriptHost {
public:
    void LineError(const char* message, int lineNumber, const char* line) override
    {
        const std::string text =
            std::string(message) + " on line " + std::to_string(lineNumber) + ":\n" + line;
        ShowError(text.c_str());
    }
    void LoadImage(TextureManager* textures, const char* handle, const char* path) override
    {
        // With no texture manager the picture is skipped without an error.
        if (textures)
            textures->LoadTexture(handle, path);
    }
    void LoadMusic(const char* path) override { GetSounds().LoadStream(path); }
    void SeekMusic(unsigned ms) override { GetSounds().Seek(ms); }
    void SetTitle(const char* text) override { GetWindow().SetTitle(text); }
};

} // namespace

ScriptHost& DefaultScriptHost()
{
    // Built on the first call and kept until the program exits, so callers may hold the reference.
    static PresentationHost host;
    return host;
}
