// The files of a folder and whether a path is there, for the tests that replay every input a fuzz
// target once failed on, and the time such a replay takes.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The folder's files (names not starting with a dot) as FOLDER/NAME; none
// when it cannot be read.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(std::filesystem::u8path(folder), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        if (name[0] != '.')
            files.push_back(folder + "/" + name);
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
    std::error_code error;
    const std::filesystem::file_type type =
        std::filesystem::symlink_status(std::filesystem::u8path(path), error).type();
    return !error && type != std::filesystem::file_type::not_found;
}
