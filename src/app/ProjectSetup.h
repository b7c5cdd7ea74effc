// The run's project, set from the command line before anything is read.
// Does not: make projects (--new does, in project/NewProject) or read the
// script.
#pragma once

#include "app/Options.h"

#include <string>

// Chooses the project options.project names (or the current folder's, or the
// one that comes with the program), makes it the folder files are read from,
// and puts its script in options.scriptPath. False, with the reason in
// error, when what was typed is not a project.
bool UseProject(Options& options, std::string& error);
