// demo --check and demo --trace: the script tools. Each returns the exit status.
#pragma once

#include <cstdio>

struct Options;

int RunCheck(const Options& options);
int RunTrace(const Options& options, std::FILE* out);
