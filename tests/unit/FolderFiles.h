// The files of a folder and whether a path is there, for the tests that replay every input a fuzz
// target once failed on, and the time such a replay takes.
#pragma once

#include <chrono>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// The folder's files (names not starting with a dot) as FOLDER/NAME; none
// when it cannot be read.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        closedir(dir);
    }
    return files;
}

inline double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Whether anything (a file, a folder, even a broken link) is at path.
inline bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}
