// Checks instead of loads, prints instead of boxes.
#include "script/CheckingHost.h"

#include "script/Script.h"
#include "sound/VelSounds.h"
#include "textures/TextureManager.h"

#include <cstring>

namespace {

bool Readable(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool KnownMusic(const std::string& extension)
{
    static const char* const known[] = {"ogg", "mp3", "wav", "flac", "opus",
                                        "mod", "xm",  "s3m", "it"};
    for (const char* name : known)
        if (extension == name)
            return true;
    return false;
}

} // namespace

CheckingHost::CheckingHost(const char* path, const Script& owner, std::FILE* stream)
    : scriptPath(path), script(owner), out(stream)
{
}

void CheckingHost::LineError(const char* message, int lineNumber, const char* line)
{
    ++problems;
    std::fprintf(out, "%s:%d: %s\n    %s\n", scriptPath.c_str(), lineNumber, message, line);
}

void CheckingHost::AssetError(const std::string& message)
{
    LineError(message.c_str(), script.LineNumber(), script.CurrentLine().c_str());
}

void CheckingHost::LoadImage(TextureManager*, const char*, const char* path)
{
    const std::string extension = TextureManager::Extension(path);
    if (extension == "png") {
        if (!Readable(path))
            AssetError(std::string("Cannot open picture file ") + path);
    } else if (extension == "avi") {
        if (!Readable(path))
            AssetError("Failed to open an AVI stream");
    } else {
        AssetError(std::string("Unknown picture type (not .png or .avi): ") + path);
    }
}

void CheckingHost::LoadMusic(const char* path)
{
    const char* description = nullptr;
    if (!Readable(path))
        description = VelSounds::ErrorDescription(2);
    else if (!KnownMusic(TextureManager::Extension(path)))
        description = VelSounds::ErrorDescription(41);
    if (description)
        AssetError(std::string("Error in VelSounds::LoadStream: ") + description);
}

void CheckingHost::SeekMusic(unsigned) {}

void CheckingHost::SetTitle(const char* text) { std::snprintf(title, sizeof title, "%s", text); }
