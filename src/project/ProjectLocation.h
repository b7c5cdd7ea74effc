// Which project a run plays, from what the user typed. A project is a folder
// that holds data/script.txt; a script file's project is the folder above its
// data/ (a script anywhere else keeps the current folder, as it always did).
// With nothing typed, the current folder's project plays when it holds data/,
// and otherwise the presentation that comes with the program.
// Does not: set the project folder (the caller does, with SetProjectFolder)
// or read the script.
#pragma once

#include <string>

struct ProjectChoice {
    std::string folder;     // "" for the current folder
    std::string scriptPath; // as the user would type it, to open and to name
    std::string error;      // set when a folder typed is not a project
};

// argument: a project folder or a script file, or "" for none. bundled: the
// folder of the presentation that comes with the program, "" for none.
ProjectChoice ChooseProject(const std::string& argument, const std::string& bundled);
// The presentation that comes with the program: beside an installed program
// (PREFIX/share/demo, for PREFIX/bin/demo) or, for a program run from its
// build folder, the source tree above it. "" when neither holds one.
std::string BundledProjectFolder();
// FOLDER/data/script.txt, or data/script.txt for the current folder.
std::string ProjectScript(const std::string& folder);
