// The dry reading.
#include "scripttools/DryReading.h"

#include "platform/PlatformTextStream.h"
#include "script/Script.h"
#include "scripttools/CheckingHost.h"
#include "scripttools/TimelineSource.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

// Reads a script into a throwaway Script with a CheckingHost as its host, so the caller's own
// state stays as it was. The overload given only a path gets the bytes through ReadScriptFile and
// hands them to the overload given text, where the host prints into a text stream that becomes the
// report. Success needs both a load that returns true and a host that counted no problem; only
// then is source filled.
bool ReadScriptFile(const char* path, std::string& text)
{
    std::error_code error;
    // fopen may open a folder too, so the kind is asked first; with the error code, a missing path
    // gives false instead of an exception.
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), error))
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    text.clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    // fread returns 0 both at the end and on a failure; ferror, asked before the file is closed,
    // tells them apart.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool ReadScriptDry(const char* path, const ProjectFolder& project, std::string& problems,
                   TimelineSource* source)
{
    std::string text;
    if (!ReadScriptFile(path, text)) {
        problems = std::string(path) + ":0: Cannot open the script file\n";
        return false;
    }
    return ReadScriptDry(path, text, project, problems, source);
}

bool ReadScriptDry(const char* path, std::string_view text, const ProjectFolder& project,
                   std::string& problems, TimelineSource* source)
{
    problems.clear();
    PlatformTextStream printed;
    std::FILE* out = printed.File();
    auto candidate = std::make_unique<Script>();
    bool ok = false;
    if (out) {
        CheckingHost checker(path, *candidate, out, DiskFileProbe(), project);
        candidate->ReportWarnings(true);
        candidate->SetHost(&checker);
        ok = candidate->LoadText(text, nullptr) && checker.Problems() == 0;
        if (ok)
            candidate->WarnOfUnreachedEvents();
        // A load can fail without a counted problem; the report then still gets a line.
        if (!ok && checker.Problems() == 0)
            std::fprintf(out, "%s:0: The script did not load\n", path);
        if (ok && source) {
            source->scriptPath = path;
            source->musicPath = checker.MusicPath();
            source->lines = CollectSlotLines(*candidate);
            source->switches = CollectSwitchLines(*candidate);
            source->text = candidate->Source().Text();
            source->timeline = CollectTimeline(*candidate); // plays it through
        }
    }
    // The report is text: a NUL a script smuggled into it ends it.
    problems = printed.Take().c_str();
    return ok;
}
