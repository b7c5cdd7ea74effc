// demo --check and demo --trace: the script tools. Each returns the exit status.
#pragma once

#include <cstdio>

struct Options;

// Problems go to err as SCRIPT:LINE: MESSAGE; the trace's lines go to out.
int RunCheck(const Options& options, std::FILE* err);
int RunTrace(const Options& options, std::FILE* out, std::FILE* err);
