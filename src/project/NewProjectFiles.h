// What a new project starts with: its script, its README, and the files
// every project needs besides those its script loads.
// Does not: write or copy anything (NewProject.h makes the project), or
// know where the material is copied from.
#pragma once

#include <string>
#include <vector>

// data/script.txt of a new project: a short, commented timeline on the beat
// of data/music/starter.ogg that loads every picture handle the scenes look
// up at start.
extern const char* const StarterScript;

// README.md of a new project; name is the project folder's own name, as the
// commands in it are typed from the folder above; docs is the folder of the
// program's documentation (SCRIPT.md, SCENES.md), "" when not found.
std::string StarterReadme(const std::string& name, const std::string& docs);

// The files the scenes read at start whatever the script says, by their path
// in a project: the loading picture, the post pass's six programs, the model
// and the picture its material names.
const std::vector<std::string>& FixedProjectFiles();
