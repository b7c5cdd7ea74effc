// A script host for the authoring tools: problems are printed as
// SCRIPT:LINE: MESSAGE with the expanded line below it, asset files are
// checked (they must exist and be of a known kind) but not decoded, the
// caption and the music's path are kept in memory and the music is never
// touched. Whether a file exists is asked of a FileProbe (the disk unless
// told otherwise). Warnings (what reads but is not what it seems: a line the
// reader quietly changes, a file that is cut short) are printed as
// SCRIPT:LINE: warning: MESSAGE and counted apart from the problems.
#pragma once

#include "platform/PlatformProject.h"
#include "script/ScriptHost.h"
#include "scripttools/FileProbe.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

class Script;

class CheckingHost final : public ScriptHost {
public:
    // files is borrowed and must outlive the host; the script's files are
    // read from project.
    CheckingHost(const char* scriptPath, const Script& script, std::FILE* out,
                 const FileProbe& files = DiskFileProbe(), ProjectFolder project = ProjectFolder());

    void LineError(const char* message, int lineNumber, const char* line) override;
    void LineWarning(const char* message, int lineNumber, const char* line) override;
    void LineNote(const char* message, int lineNumber, const char* line) override;
    void LoadImage(TextureManager* textures, const char* handle, const char* path,
                   const LinePlace& place) override;
    void LoadMusic(const char* path, const LinePlace& place) override;
    void SeekMusic(unsigned ms) override;
    void SetTitle(const char* text) override;

    int Problems() const { return problems; }
    int Warnings() const { return warnings; }
    const char* Title() const { return title; }
    // The path the last LoadMusic line named (after _MUSIC_DIR), whether or
    // not the file passed the check; empty when the script loads no music.
    const std::string& MusicPath() const { return musicPath; }

    // Also read every picture, open every clip and decode its first frame,
    // and decode the start of the music, as playing would (--check); off,
    // files are only looked at (quick enough for every save of --edit).
    void DecodeAssets(bool on) { decodeAssets = on; }
    // Off, the host's own warnings (a file that plays, but not whole) are
    // neither printed nor counted: for a check of problems alone.
    void ReportWarnings(bool on) { reportWarnings = on; }

    // After a reading: reports, as problems of the file as a whole (line 0),
    // every handle a scene will look up that no LoadImage line loaded, and
    // every fixed file of the effects (the loading picture, the programs, the
    // model) that cannot be opened in the project.
    void CheckSceneNeeds();

private:
    // A problem with the asset on the line at place; the message is given
    // in pieces, written one after the other (nothing is put together in
    // memory: the checks run for every line of every reading).
    void AssetError(const LinePlace& place, std::initializer_list<const char*> message);
    void AssetError(const LinePlace& place, const std::string& message);
    // A problem, a warning (counted apart) or a note (why the problem
    // before it was made; not counted); line may be null (the file as a
    // whole).
    enum ReportKind { ReportProblem, ReportWarning, ReportNote };
    void Report(std::initializer_list<const char*> message, int lineNumber, const char* line,
                ReportKind kind = ReportProblem);
    void CheckClip(const char* path, const LinePlace& place);

    std::string scriptPath;
    const Script& script;
    std::FILE* out;
    const FileProbe& files;
    ProjectFolder project;
    int problems = 0;
    int warnings = 0;
    char title[TitleCapacity] = "Demo";
    std::string musicPath;
    int musicLine = 0; // the LoadMusic line, for a warning about the music
    std::string musicLineText;
    std::vector<std::string> handles;     // loaded by a LoadImage line of a known kind
    std::vector<std::string> unknownKind; // named by one whose file is of no kind
    bool decodeAssets = false;
    bool reportWarnings = true;
};
