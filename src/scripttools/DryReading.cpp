// The dry reading.
#include "scripttools/DryReading.h"

#include "script/Script.h"
#include "scripttools/CheckingHost.h"
#include "scripttools/TimelineSource.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

bool ReadScriptDry(const char* path, const ProjectFolder& project, std::string& problems,
                   TimelineSource* source)
{
    problems.clear();
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    auto candidate = std::make_unique<Script>();
    bool ok = false;
    if (out) {
        CheckingHost checker(path, *candidate, out, DiskFileProbe(), project);
        candidate->ReportWarnings(true);
        candidate->SetHost(&checker);
        ok = candidate->Load(path, nullptr) && checker.Problems() == 0;
        if (ok)
            candidate->WarnOfUnreachedEvents();
        if (!ok && checker.Problems() == 0)
            std::fprintf(out, "%s:0: Cannot open the script file\n", path);
        if (ok && source) {
            source->scriptPath = path;
            source->musicPath = checker.MusicPath();
            source->lines = CollectSlotLines(*candidate);
            source->switches = CollectSwitchLines(*candidate);
            source->text = candidate->Text();
            source->timeline = CollectTimeline(*candidate); // plays it through
        }
        std::fclose(out);
    }
    if (text) {
        problems = text;
        std::free(text);
    }
    return ok;
}
