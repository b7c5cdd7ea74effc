// LoadImage and LoadMusic: assets read while the script loads, with the
// directory prefixes "_IMG_DIR" and "_MUSIC_DIR".
#include "script/Script.h"

#include "script/ScriptHost.h"
#include "script/TextTokens.h"

namespace {

// A directory prefix, looked up without making a key; a missing one is
// added, empty.
std::string& LookUpPrefix(Script::DefineTable& defines, const char* name)
{
    // DefineTable compares with std::less<>, so find takes this view as it is and a std::string
    // key is built only when an entry has to be added.
    const std::string_view key = name;
    const auto found = defines.find(key);
    if (found != defines.end())
        return found->second;
    // The added entry stays in the define table until Reset erases it. The reference stays good,
    // since a std::map never moves its entries.
    return defines.emplace(key, std::string()).first->second;
}

} // namespace

void Script::LoadImageCommand(std::string_view rest)
{
    const ImageWords words = CutImageWords(rest);
    // Recorded before the check below, so a refused line still keeps its tokens.
    source.RecordTokens({{TokenHandle, words.handle}, {TokenFile, words.file}});
    if (reportWarnings)
        WarnIgnored(Commands[CommandLoadImage].word, words.rest, *this);
    if (words.handle.empty() || words.file.empty()) {
        ReportLineError("Missing image handle or filename");
        return;
    }
    // The words are views into the line with no NUL at their end, so they are copied into members
    // that can give C strings.
    assetHandle.assign(words.handle);
    // Prefix and file are joined with no separator: "img/" and "a.png" give "img/a.png", while
    // "img" would give "imga.png".
    assetPath.assign(LookUpPrefix(loaded.defines, "_IMG_DIR")).append(words.file);
    host->LoadImage(textures, assetHandle.c_str(), assetPath.c_str(), Here());
}

void Script::LoadMusicCommand(std::string_view rest)
{
    const MusicWords words = CutMusicWords(rest);
    source.RecordTokens({{TokenFile, words.file},
                         {TokenBeatsPerMinute, words.bpm},
                         {TokenBeatsPerBar, words.beatsPerBar}});
    if (reportWarnings)
        WarnLoadMusic(words, *this);
    if (words.file.empty()) {
        ReportLineError("Missing filename");
        return;
    }
    // Comes after the file check, so a line without a filename leaves the tempo alone. 125 and 4
    // give 480 ms a beat and 1920 ms a bar. A refused BPM reports an error and keeps the old
    // tempo, but the music is still handed to the host.
    SetBPM(TokenToInt(words.bpm), TokenToInt(words.beatsPerBar));
    assetPath.assign(LookUpPrefix(loaded.defines, "_MUSIC_DIR")).append(words.file);
    host->LoadMusic(assetPath.c_str(), Here());
}
