// demo --check and demo --trace: the script tools. Each returns the exit status.
// Does not: open a window or a sound device, or decode anything for --trace.
#pragma once

#include "platform/PlatformProject.h"
#include "script/ScriptPath.h"

#include <cstdio>
#include <string>
#include <vector>

// The presentation's scenes, 0 to SceneCount - 1.
std::vector<int> AllScenes();

// What --trace plays: the frame steps (the last entry repeats), how many
// frames at most, and which scenes' blocks each line shows.
struct TraceRequest {
    std::string scriptPath = DefaultScriptPath;
    ProjectFolder project; // where the script's files are
    std::vector<unsigned> dt{16};
    bool frameLimit = false;
    unsigned long frames = 0;
    std::vector<int> scenes = AllScenes();
};

// Problems go to err as SCRIPT:LINE: MESSAGE; the trace's lines go to out.
// strict: a warning fails the check as a problem does. The script's files
// are read from project.
int RunCheck(const char* scriptPath, std::FILE* err, bool strict = false,
             const ProjectFolder& project = ProjectFolder());
// The check a capture makes before it starts: the problems alone, printed as
// --check prints them; 0 when there is none.
int RunCheckProblems(const char* scriptPath, std::FILE* err,
                     const ProjectFolder& project = ProjectFolder());
int RunTrace(const TraceRequest& request, std::FILE* out, std::FILE* err);
