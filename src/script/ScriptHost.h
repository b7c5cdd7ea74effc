// What the script asks of the rest of the system while it loads and plays:
// showing a line's error, loading a picture or the music, moving the music,
// and the window caption. The presentation installs a host that shows boxes
// and loads for real; the authoring tools one that checks files and prints.
// A script without a host of its own uses the quiet host, which touches no
// device, window or file: errors still fail the load, and nothing else happens.
// Does not: own anything the script loads, or decide whether a line is wrong.
#pragma once

#include "script/ScriptSource.h"

#include <cstddef>

class TextureManager;

// A line can be long (a megabyte, or grown by defines): hosts show only its
// first ShownLineLength characters, then "...".
constexpr std::size_t ShownLineLength = 300;
// The caption's room, its end included.
constexpr std::size_t TitleCapacity = 100;

class ScriptHost {
public:
    // message is the bare text ("Syntax error"); line is the expanded line.
    virtual void LineError(const char* message, int lineNumber, const char* line) = 0;
    // A warning of the reader (only when the script reports them), after the
    // line's errors; the others leave it as it is.
    virtual void LineWarning(const char* message, int lineNumber, const char* line)
    {
        (void)message, (void)lineNumber, (void)line;
    }
    // Why the error just reported on the line was made (when the script
    // reports warnings, or the host asks for notes).
    virtual void LineNote(const char* message, int lineNumber, const char* line)
    {
        (void)message, (void)lineNumber, (void)line;
    }
    // Whether errors' notes are worth finding for this host.
    virtual bool WantsNotes() const { return false; }
    // place is the LoadImage or LoadMusic line, for the host's own messages.
    virtual void LoadImage(TextureManager* textures, const char* handle, const char* path,
                           const LinePlace& place) = 0;
    virtual void LoadMusic(const char* path, const LinePlace& place) = 0;
    virtual void SeekMusic(unsigned ms) = 0;
    virtual void SetTitle(const char* text) = 0;

protected:
    ~ScriptHost() = default;
};

ScriptHost& QuietScriptHost();
