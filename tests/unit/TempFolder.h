// A fresh folder of the test's own under the temporary folder, made with the
// standard library so that the tests that need one build on every system.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// TempDir()/PREFIX and a random number, made; "" (and a failure) when none
// could be.
inline std::string MakeTempFolder(const std::string& prefix)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = ::testing::TempDir() + prefix + std::to_string(random());
        std::error_code error;
        if (std::filesystem::create_directory(std::filesystem::u8path(path), error))
            return path;
    }
    ADD_FAILURE() << "cannot make a folder in " << ::testing::TempDir();
    return {};
}

// A symbolic link at at to to; false where the system gives links to
// administrators alone (Windows outside developer mode).
inline bool MakeSymlink(const std::string& to, const std::string& at)
{
    std::error_code error;
    std::filesystem::create_symlink(std::filesystem::u8path(to), std::filesystem::u8path(at),
                                    error);
    return !error;
}
