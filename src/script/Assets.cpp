// LoadImage and LoadMusic: assets read while the script loads, with the
// directory prefixes "_IMG_DIR" and "_MUSIC_DIR".
#include "script/Script.h"

#include "script/ScriptHost.h"
#include "script/TextTokens.h"

void Script::LoadImageCommand(std::string_view rest)
{
    const std::string_view handle = NextToken(rest, ' ');
    const std::string_view file = NextToken(rest, ' ');
    if (handle.empty() || file.empty()) {
        ReportLineError("Missing image handle or filename");
        return;
    }
    assetHandle.assign(handle);
    assetPath.assign(LookUpPrefix("_IMG_DIR")).append(file);
    host->LoadImage(textures, assetHandle.c_str(), assetPath.c_str());
}

void Script::LoadMusicCommand(std::string_view rest)
{
    const std::string_view file = NextToken(rest, ' ');
    const std::string_view bpm = NextToken(rest, ' ');
    const std::string_view beatsPerBar = NextToken(rest, ' ');
    if (file.empty()) {
        ReportLineError("Missing filename");
        return;
    }
    SetBPM(TokenToInt(bpm), TokenToInt(beatsPerBar));
    assetPath.assign(LookUpPrefix("_MUSIC_DIR")).append(file);
    host->LoadMusic(assetPath.c_str());
}
