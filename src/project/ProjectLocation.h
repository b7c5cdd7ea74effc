// Which project a run plays, from what the user typed, found as git finds its
// repository. A project is a folder that holds data/script.txt. With nothing
// typed, the project is the current folder's, or the nearest one above it
// (from data/ or data/png/ of a project, that project); a folder typed is the
// project, or is inside the nearest one above it; a script file's project is
// the folder above the data/ folder that holds it, and a script anywhere else
// is read with the project found from where the user stands. Only with
// nothing typed and no project found does the presentation that comes with
// the program play.
// Does not: hand the project folder to what reads files (the caller does)
// or read the script.
#pragma once

#include <string>

struct ProjectChoice {
    std::string folder;     // "" for the current folder
    std::string scriptPath; // as the user would type it, to open and to name
    std::string error;      // set when there is no project to play
    bool bundled = false;   // the presentation that comes with the program
};

// argument: a project folder or a script file, or "" for none. bundled: the
// folder of the presentation that comes with the program, "" for none.
ProjectChoice ChooseProject(const std::string& argument, const std::string& bundled);
// The presentation that comes with the program: beside an installed program
// (PREFIX/share/demo, for PREFIX/bin/demo; on Windows the program's own
// folder, as the zip lays it out) or, for a program run from a build
// folder, the source tree it was built from (the one above the build folder,
// or the one named when it was built). "" when none holds one.
std::string BundledProjectFolder();
// FOLDER/data/script.txt, or data/script.txt for the current folder.
std::string ProjectScript(const std::string& folder);
