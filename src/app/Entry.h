// The process's own sequence: display question, window, demo and effects,
// run loop, failure message. Returns the process exit status.
#pragma once

struct Options;

int RunDemo(const Options& options);
