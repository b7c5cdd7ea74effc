// The process's own sequence: display question, window, demo and effects,
// run loop, failure message. Returns the process exit status.
// Does not: parse the command line, check scripts or capture video.
#pragma once

struct Options;

int RunDemo(const Options& options);
