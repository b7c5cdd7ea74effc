// Music stream over the platform's audio layer.
#include "sound/VelSounds.h"
#include "platform/MediaDefaults.h"

#include <cstdio>

VelSounds::VelSounds(ErrorBox box) : showError(std::move(box))
{
    // Device 1 is the real output; when it cannot be had, the silent
    // device 0 takes its place so that every later call still works.
    if (!output.Start(1, MusicSampleRate))
        output.Start(0, MusicSampleRate);
    stream = 0;
}

VelSounds::~VelSounds() { output.Free(); }

bool VelSounds::LoadStream(const char* name)
{
    const char* path = name;
    // One music at a time: the one it replaces is freed, not kept to the end.
    output.FreeStream(stream);
    stream = output.OpenStream(path);
    if (stream == 0) {
        ReportError(path);
        return false;
    }
    return true;
}

bool VelSounds::LoadStream(const char* path, std::string& why)
{
    const unsigned opened = output.OpenStream(path);
    if (opened == 0) {
        why = ErrorLine(path);
        return false;
    }
    why.clear();
    output.FreeStream(stream);
    stream = opened;
    return true;
}

void VelSounds::Play()
{
    if (stream != 0)
        output.Play(stream, true);
}

void VelSounds::Seek(unsigned ms)
{
    if (stream == 0)
        return;
    const float seconds = static_cast<float>(static_cast<double>(ms) * 0.001f);
    const auto bytes = output.SecondsToBytes(stream, seconds);
    output.SetPosition(stream, bytes);
}

void VelSounds::Pause(bool paused)
{
    if (stream != 0)
        output.Pause(paused);
}

const char* VelSounds::ErrorDescription(int code) { return AudioErrorDescription(code); }

void VelSounds::ReportError(const char* path)
{
    const int code = output.ErrorCode();
    if (code == 0)
        return;
    char text[512];
    std::snprintf(text, sizeof text, "Music file %s: %s", path, ErrorDescription(code));
    showError(text);
}

std::string VelSounds::ErrorLine(const char* path) const
{
    const char* said = ErrorDescription(output.ErrorCode());
    return std::string(path) + ": " + (*said ? said : "cannot be played");
}
