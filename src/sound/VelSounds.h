// The music player of the presentation run: starts the audio output when it
// is built (before the window), opens one music stream from a file, plays it
// from the start, moves it once, and frees the output when destroyed. Only
// the presentation builds one; the script tools never touch the audio.
// Does not: read the play position back or keep the music in step with the
// timeline; the two run side by side.
#pragma once

#include "audio/PlatformAudio.h"
#include "platform/ErrorBox.h"

class VelSounds {
public:
    // Errors are shown through showError, naming the music's file.
    explicit VelSounds(ErrorBox showError);
    virtual ~VelSounds();
    VelSounds(const VelSounds&) = delete;
    VelSounds& operator=(const VelSounds&) = delete;

    bool LoadStream(const char* path);
    void Play();
    void Seek(unsigned ms);
    // Holds the music where it is, or lets it go on (the authoring mode's pause).
    void Pause(bool paused);
    // Whether its music plays now (not held, not over).
    bool Playing() const { return stream != 0 && output.Playing(); }
    // Shows the audio output's last error for the music file at path.
    void ReportError(const char* path);

    unsigned Stream() const { return stream; }

    // The description appended to error messages for an audio error code;
    // empty for codes without one.
    static const char* ErrorDescription(int code);

private:
    ErrorBox showError;
    AudioOutput output;
    unsigned stream = 0;
};
