// The project a run plays: the folder whose data/ its script and fixed files
// are read from. Every file the program reads by a project's relative path
// (a script's pictures, clips, model and music, the programs, the loading
// picture) is looked up here, as the current folder is for the process: a
// run with no project folder set reads from the current folder, as always.
// Does not: apply to files the user names for output (frames, videos,
// pictures), which stay relative to where the user stands; change the
// current folder; or check that the folder exists.
#pragma once

#include <string>

// Sets the folder relative paths are read from; "" or "." is the current
// folder. A trailing '/' is dropped.
void SetProjectFolder(const std::string& folder);
// The folder set, "" for the current one.
const std::string& ProjectFolder();
// The path to open for a path in the project: unchanged when it is absolute
// or the project is the current folder, else FOLDER/path. It is also the
// path messages name, as the user would type it.
std::string InProject(const char* path);
// The folder the running program's file is in, with no trailing '/', or ""
// when it cannot be told.
std::string ProgramFolder();
