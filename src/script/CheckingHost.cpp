// Checks instead of loads, prints instead of boxes.
#include "script/CheckingHost.h"

#include "platform/PlatformAudio.h"
#include "script/Script.h"
#include "sound/VelSounds.h"
#include "textures/TextureManager.h"

#include <cstring>

namespace {

// Opens the file and closes it at once without reading a byte, so a damaged file still passes.
bool Readable(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// The comparison is exact: the extension must come without its dot and in lower case.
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

// Each call adds one to problems and prints two lines, such as "a.txt:12: Missing filename" and
// the script's line indented below it.
void CheckingHost::LineError(const char* message, int lineNumber, const char* line)
{
    ++problems;
    std::fprintf(out, "%s:%d: %s\n    %s\n", scriptPath.c_str(), lineNumber, message, line);
}

// The position comes from the script, so this must be called while the script is still at the line
// that names the asset.
void CheckingHost::AssetError(const std::string& message)
{
    LineError(message.c_str(), script.LineNumber(), script.CurrentLine().c_str());
}

// The extension is judged first: a file of unknown type gets that one error, whether it exists or
// not.
void CheckingHost::LoadImage(TextureManager*, const char*, const char* path)
{
    const std::string extension = TextureManager::Extension(path);
    if (extension == "png") {
        if (!Readable(path))
            AssetError(std::string("Cannot open picture file ") + path);
    } else if (extension == "avi") {
        if (!Readable(path))
            AssetError(std::string("Cannot open clip file ") + path +
                       " (Failed to open an AVI stream)");
    } else {
        AssetError(std::string("Unknown picture type (not .png or .avi): ") + path);
    }
}

// Here opening comes first, so a missing file of unknown type is reported only as one that cannot
// be opened. The path is kept in either case.
void CheckingHost::LoadMusic(const char* path)
{
    musicPath = path;
    const std::string prefix = "Error in VelSounds::LoadStream: ";
    if (!Readable(path))
        AssetError(std::string("Cannot open music file ") + path + " (" + prefix +
                   VelSounds::ErrorDescription(AudioErrorFileOpen) + ")");
    else if (!KnownMusic(TextureManager::Extension(path)))
        AssetError(std::string("Unknown music type: ") + path + " (" + prefix +
                   VelSounds::ErrorDescription(AudioErrorFileForm) + ")");
}

void CheckingHost::SeekMusic(unsigned) {}

// A title too long for the buffer is cut to fit, its ending zero included.
void CheckingHost::SetTitle(const char* text) { std::snprintf(title, sizeof title, "%s", text); }
