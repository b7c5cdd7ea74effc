// demo --new DIR: makes a small project to start from in a new or empty
// folder: a commented script on the beat of a short track, that track and its
// sections file, the pictures, clips, model and programs the scenes need
// (copied from the presentation that comes with the program), and a README
// on what to change first.
// Does not: write into a folder that holds anything, leave a half-made
// project behind (what it made is taken away again when a step fails), or
// play or check what it made.
#pragma once

#include <cstdio>
#include <string>

// dir: the folder to make, as typed. bundled: the folder of the presentation
// that comes with the program ("" for none). Says what it made and what to
// type next on out, what failed on err; returns the exit status (0 made,
// 1 refused or failed).
int RunNewProject(const std::string& dir, const std::string& bundled, std::FILE* out,
                  std::FILE* err);
