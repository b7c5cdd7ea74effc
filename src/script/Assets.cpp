// LoadImage and LoadMusic: assets read while the script loads, with the
// directory prefixes "_IMG_DIR" and "_MUSIC_DIR".
#include "script/Script.h"

#include "script/ScriptHost.h"
#include "script/TextTokens.h"

// The words are recorded and warned about before the check for a missing one, so a refused line
// still passes through both.
void Script::LoadImageCommand(std::string_view rest)
{
    const ImageWords words = CutImageWords(rest);
    RecordTokens({words.handle, words.file});
    if (reportWarnings)
        WarnIgnored(Commands[CommandLoadImage].word, words.rest, *this);
    if (words.handle.empty() || words.file.empty()) {
        ReportLineError("Missing image handle or filename");
        return;
    }
    assetHandle.assign(words.handle);
    // Nothing is put between prefix and file name here: a prefix of pics/ and the file a.png give
    // pics/a.png.
    assetPath.assign(LookUpPrefix("_IMG_DIR")).append(words.file);
    host->LoadImage(textures, assetHandle.c_str(), assetPath.c_str(),
                    {lineNumber, currentLine.c_str()});
}

void Script::LoadMusicCommand(std::string_view rest)
{
    const MusicWords words = CutMusicWords(rest);
    RecordTokens({words.file, words.bpm, words.beatsPerBar});
    if (reportWarnings)
        WarnLoadMusic(words, *this);
    if (words.file.empty()) {
        ReportLineError("Missing filename");
        return;
    }
    // Only a missing file name refuses the line, so the tempo is set even when the music then
    // fails to load.
    SetBPM(TokenToInt(words.bpm), TokenToInt(words.beatsPerBar));
    assetPath.assign(LookUpPrefix("_MUSIC_DIR")).append(words.file);
    host->LoadMusic(assetPath.c_str(), {lineNumber, currentLine.c_str()});
}
