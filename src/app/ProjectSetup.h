// The run's project, set from the command line before anything is read.
// Does not: make projects (--new does, in project/NewProject) or read the
// script.
#pragma once

#include "app/Options.h"

#include <string>

// Chooses the project options.project names (or the one found from the
// current folder, or the one that comes with the program), makes it the
// folder files are read from (options.projectFolder), and puts its script in
// options.scriptPath.
// False, with the reason in error, when there is no project to play (for
// --edit, the one that comes with the program does not count); note says,
// in a line, when the one that comes with the program is used.
bool UseProject(Options& options, std::string& error, std::string& note);
