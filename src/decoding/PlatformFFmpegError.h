// What FFmpeg says of one of its error codes, for our messages.
// Does not: report anything (the caller puts the text in its own message).
#pragma once

#include <string>

// av_strerror's text for code ("No such file or directory").
std::string PlatformFFmpegErrorText(int code);
