// The process-wide music player: starts the audio output before the entry
// point runs, opens one music stream from a file, plays it from the start,
// moves it once, and frees the output at process exit.
// Does not: read the play position back or keep the music in step with the
// timeline; the two run side by side.
#pragma once

class VelSounds {
public:
    VelSounds();
    virtual ~VelSounds();
    VelSounds(const VelSounds&) = delete;
    VelSounds& operator=(const VelSounds&) = delete;

    bool LoadStream(const char* path);
    void Play();
    void Seek(unsigned ms);
    void ReportError(const char* function);

    unsigned Stream() const { return stream; }

    // The description appended to error messages for an audio error code;
    // empty for codes without one.
    static const char* ErrorDescription(int code);

private:
    unsigned stream = 0;
};
