// The audio errors' sentences.
#include "platform/AudioErrors.h"

// Picks a fixed sentence for each code through a switch; AudioOk, AudioErrorHandle and numbers
// outside the enum reach the default and give an empty string, not null.
const char* AudioErrorDescription(int code)
{
    switch (code) {
    case AudioErrorMemory:
        return "There is insufficent memory.";
    case AudioErrorFileOpen:
        return "The file could not be opened.";
    case AudioErrorFormat:
        return "The sample format is not supported by the device/drivers.";
    case AudioErrorInit:
        return "No sound device has been opened.";
    case AudioErrorFileForm:
        return "The file's format is not recognised/supported.";
    default:
        return "";
    }
}
