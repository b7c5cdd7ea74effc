// The project a run plays: the folder whose data/ its script and fixed files
// are read from. Every file the program reads by a project's relative path
// (a script's pictures, clips, model and music, the programs, the loading
// picture) is looked up in it, as in the current folder for a run that names
// none. Whoever starts the run holds it and hands it to what reads files.
// Does not: apply to files the user names for output (frames, videos,
// pictures), which stay relative to where the user stands; change the
// current folder; or check that the folder exists.
#pragma once

#include <string>

class ProjectFolder {
public:
    // The current folder.
    ProjectFolder() = default;
    // "" or "." is the current folder; trailing separators are dropped, but
    // a root keeps its own ("/", "C:\").
    explicit ProjectFolder(const std::string& folder);

    // The folder, "" for the current one.
    const std::string& Folder() const { return folder; }
    // The path to open for a path in the project: unchanged when it has a
    // root ("/x", "C:\x") or the project is the current folder, else
    // FOLDER/path. It is also the path messages name, as the user would
    // type it.
    std::string In(const char* path) const;

private:
    std::string folder;
};

// The folder the running program's file is in, with no trailing separator,
// or "" when it cannot be told. One source file per system.
std::string ProgramFolder();
// Where an installed program's own presentation is, from ProgramFolder():
// "../share/demo" on POSIX (PREFIX/bin/demo beside PREFIX/share/demo), "."
// on Windows, where the program and its files share one folder.
const char* BundledBesideProgram();
