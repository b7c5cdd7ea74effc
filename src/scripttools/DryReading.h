// A dry reading of a script: every line read and checked as --check reads
// it, nothing loaded, nothing shown. For reloading a playing script only when
// the new text is sound.
// Does not: decode pictures, clips or music, or touch a registry.
#pragma once

#include "platform/PlatformProject.h"

#include <string>
#include <string_view>

struct TimelineSource;

// True when the script, its files read from project, reads without a
// problem; otherwise false, with its problems as FILE:LINE: MESSAGE lines in
// problems. A sound script also fills source's script path, music path,
// timeline and slot lines (not its music: ReadTimelineMusic does that).
bool ReadScriptDry(const char* path, const ProjectFolder& project, std::string& problems,
                   TimelineSource* source = nullptr);
// The same of text, the script's bytes as read from path (which names it in
// the problems).
bool ReadScriptDry(const char* path, std::string_view text, const ProjectFolder& project,
                   std::string& problems, TimelineSource* source = nullptr);

// The whole file's bytes; false when it cannot be read (a folder, missing).
bool ReadScriptFile(const char* path, std::string& text);
