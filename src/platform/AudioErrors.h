// The audio output's error codes and what each means to a user, apart from
// the output itself, so that tools that never play can name a music file's
// problem in the same words.
// Does not: find out which error happened (the audio output does).
#pragma once

enum AudioError {
    AudioOk = 0,
    AudioErrorMemory = 1,   // out of memory
    AudioErrorFileOpen = 2, // the file could not be opened
    AudioErrorFormat = 6,   // sample format not supported by the device
    AudioErrorInit = 8,     // no device started
    AudioErrorHandle = 5,   // not a stream handle
    AudioErrorFileForm = 41 // the file's format is not recognised
};

// The sentence for an error code; "" for codes without one.
const char* AudioErrorDescription(int code);
