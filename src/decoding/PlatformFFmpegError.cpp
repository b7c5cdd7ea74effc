// FFmpeg's error texts.
#include "decoding/PlatformFFmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

// Returns a copy of a stack buffer that av_strerror fills, with a generic text for unknown codes.
std::string PlatformFFmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
