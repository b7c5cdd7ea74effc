// The music player of the presentation run: starts the audio output when it
// is built (before the window), opens one music stream from a file, plays it
// from the start, moves it once, and frees the output when destroyed. Only
// the presentation builds one; the script tools never touch the audio.
// Does not: read the play position back or keep the music in step with the
// timeline; the two run side by side.
#pragma once

#include "audio/PlatformAudio.h"
#include "platform/ErrorBox.h"

#include <string>

class VelSounds {
public:
    // Errors are shown through showError, naming the music's file.
    explicit VelSounds(ErrorBox showError);
    virtual ~VelSounds();
    VelSounds(const VelSounds&) = delete;
    VelSounds& operator=(const VelSounds&) = delete;

    // Replaces the music with the file's; one that cannot be opened is shown
    // through showError, and leaves no music.
    bool LoadStream(const char* path);
    // The same for a caller that says itself what failed (a file saved while
    // it plays): the new file is opened first, and one that cannot be keeps
    // the music that was there, shows no box and sets why to "FILE: MESSAGE".
    bool LoadStream(const char* path, std::string& why);
    void Play();
    void Seek(unsigned ms);
    // Holds the music where it is, or lets it go on (the authoring mode's pause).
    void Pause(bool paused);
    // Whether its music plays now (not held, not over).
    bool Playing() const { return stream != 0 && output.Playing(); }
    // Shows the audio output's last error for the music file at path.
    void ReportError(const char* path);
    // The same error as a line, "FILE: MESSAGE".
    std::string ErrorLine(const char* path) const;

    unsigned Stream() const { return stream; }

    // The description appended to error messages for an audio error code;
    // empty for codes without one.
    static const char* ErrorDescription(int code);

private:
    ErrorBox showError;
    AudioOutput output;
    unsigned stream = 0;
};
