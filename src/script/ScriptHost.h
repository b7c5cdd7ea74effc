// What the script asks of the rest of the system while it loads and plays:
// showing a line's error, loading a picture or the music, moving the music,
// and the window caption. The default host shows boxes and loads for real;
// the authoring tools install one that checks files and prints instead.
#pragma once

class TextureManager;

class ScriptHost {
public:
    // message is the bare text ("Syntax error"); line is the expanded line.
    virtual void LineError(const char* message, int lineNumber, const char* line) = 0;
    virtual void LoadImage(TextureManager* textures, const char* handle, const char* path) = 0;
    virtual void LoadMusic(const char* path) = 0;
    virtual void SeekMusic(unsigned ms) = 0;
    virtual void SetTitle(const char* text) = 0;

protected:
    ~ScriptHost() = default;
};

// Boxes through ShowError, the registry's LoadTexture, the music player, the window.
ScriptHost& DefaultScriptHost();
