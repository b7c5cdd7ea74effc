// A file of the given bytes under the test's temporary folder, for the tests
// that read files by path.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Writes bytes to TempDir()/name and returns that path.
inline std::string WriteTestFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}
