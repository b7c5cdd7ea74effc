// SDL2_mixer behind stream handles. Handles index the output's table of
// loaded music; a stream is freed when the player replaces it, and all of
// them when the output is freed.
#include "audio/PlatformAudio.h"
#include "audio/PlatformQuietStderr.h"
#include "platform/MediaDefaults.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cerrno>
#include <cstdio>

namespace {

// Opens a sound device, loads music files into numbered slots and plays them through SDL_mixer.
// Streams open only after Start has succeeded, and Free closes them all before the device. Most
// calls leave their outcome in lastError, which the caller reads after a failure.
constexpr unsigned MaxStreams = 256;
constexpr int BytesPerFrame = 4; // 16-bit stereo

bool OpenDevice(int frequency)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, MusicChannels, 2048) != 0) {
        // Gives back the subsystem taken above, so a failed open leaves nothing held.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The music behind a handle, or null.
Mix_Music* Lookup(const std::vector<void*>& streams, unsigned stream)
{
    // Handle 1 is streams[0]; a freed slot yields null as well.
    if (stream == 0 || stream > streams.size())
        return nullptr;
    return static_cast<Mix_Music*>(streams[stream - 1]);
}

} // namespace

int AudioOutput::SetError(AudioError code)
{
    lastError = code;
    return code;
}

bool AudioOutput::Start(int device, int frequency)
{
    if (started) {
        SetError(AudioOk);
        return true;
    }
    bool ok;
    {
        // Lives only for this block, so stderr is back before the outcome is handled.
        PlatformQuietStderr quiet;
        if (device == 0)
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = OpenDevice(frequency);
    }
    if (!ok)
        return SetError(AudioErrorInit), false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    started = true;
    outputFrequency = frequency;
    SetError(AudioOk);
    return true;
}

void AudioOutput::Free()
{
    if (!started)
        return;
    // Music is stopped and freed while the device is still open; clearing started makes a second
    // Free, such as the destructor's, do nothing.
    Mix_HaltMusic();
    for (void* music : streams)
        if (music)
            Mix_FreeMusic(static_cast<Mix_Music*>(music));
    streams.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started = false;
}

unsigned AudioOutput::OpenStream(const char* path)
{
    if (!started)
        return SetError(AudioErrorInit), 0;
    // Opened only to tell a file that cannot be opened from one that SDL_mixer cannot load.
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return SetError(errno == ENOMEM ? AudioErrorMemory : AudioErrorFileOpen), 0;
    std::fclose(file);
    // A handle freed before is used again.
    unsigned slot = 0;
    // With slots {A, null, C} this stops at 1, giving handle 2; with none free it appends, up to
    // MaxStreams.
    while (slot < streams.size() && streams[slot])
        ++slot;
    if (slot == MaxStreams)
        return SetError(AudioErrorMemory), 0;
    Mix_Music* music = Mix_LoadMUS(path);
    if (!music)
        return SetError(AudioErrorFileForm), 0;
    if (slot == streams.size())
        streams.push_back(music);
    else
        streams[slot] = music;
    SetError(AudioOk);
    return slot + 1;
}

void AudioOutput::FreeStream(unsigned stream)
{
    Mix_Music* music = Lookup(streams, stream);
    if (!music)
        return;
    Mix_FreeMusic(music); // halts it first when it plays
    // The slot is emptied rather than erased, so the other handles keep their meaning.
    streams[stream - 1] = nullptr;
}

bool AudioOutput::Play(unsigned stream, bool restart)
{
    Mix_Music* music = Lookup(streams, stream);
    if (!music)
        return SetError(AudioErrorHandle), false;
    if (Mix_PlayMusic(music, 0) != 0)
        return SetError(AudioErrorFormat), false;
    if (restart)
        Mix_RewindMusic();
    SetError(AudioOk);
    return true;
}

std::uint64_t AudioOutput::SecondsToBytes(unsigned stream, float seconds) const
{
    // Written as a negated comparison so that NaN gives 0 too.
    if (!Lookup(streams, stream) || !(seconds > 0.0f))
        return 0;
    const double frames = static_cast<double>(seconds) * outputFrequency;
    // Cut to whole frames before multiplying: 1.5 s at 44100 Hz is 66150 frames, 264600 bytes.
    return static_cast<std::uint64_t>(frames) * BytesPerFrame;
}

bool AudioOutput::SetPosition(unsigned stream, std::uint64_t bytes)
{
    if (!Lookup(streams, stream))
        return SetError(AudioErrorHandle), false;
    // The integer division drops a partial frame.
    const double seconds = static_cast<double>(bytes / BytesPerFrame) / outputFrequency;
    if (Mix_SetMusicPosition(seconds) != 0)
        return SetError(AudioErrorFormat), false;
    SetError(AudioOk);
    return true;
}

bool AudioOutput::Playing() const
{
    // SDL_mixer counts paused music as playing, hence the second test.
    return started && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioOutput::Pause(bool paused)
{
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}
