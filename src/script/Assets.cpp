// LoadImage and LoadMusic: assets read while the script loads, with the
// directory prefixes "_IMG_DIR" and "_MUSIC_DIR".
#include "script/Script.h"

#include "script/ScriptHost.h"
#include "script/TextTokens.h"

#include <cstdlib>

void Script::LoadImageCommand(std::string rest)
{
    const std::string handle = NextToken(rest, ' ');
    const std::string file = NextToken(rest, ' ');
    if (handle.empty() || file.empty()) {
        ReportLineError("Missing image handle or filename");
        return;
    }
    const std::string path = LookUpPrefix("_IMG_DIR") + file;
    host->LoadImage(textures, handle.c_str(), path.c_str());
}

void Script::LoadMusicCommand(std::string rest)
{
    const std::string file = NextToken(rest, ' ');
    const std::string bpm = NextToken(rest, ' ');
    const std::string beatsPerBar = NextToken(rest, ' ');
    if (file.empty()) {
        ReportLineError("Missing filename");
        return;
    }
    SetBPM(std::atoi(bpm.c_str()), std::atoi(beatsPerBar.c_str()));
    const std::string path = LookUpPrefix("_MUSIC_DIR") + file;
    host->LoadMusic(path.c_str());
}
