// A stdio stream whose text is handed back as a string, for code that prints
// its reports with fprintf and is asked for them as text (the dry reading of
// a script before a reload).
// Does not: bound the text, or keep it after Take. One source file per
// system: a stream in memory on POSIX, a temporary file deleted on close on
// Windows.
#pragma once

#include <cstdio>
#include <string>

class PlatformTextStream {
public:
    PlatformTextStream();
    // Closes the stream if Take did not.
    ~PlatformTextStream();
    PlatformTextStream(const PlatformTextStream&) = delete;
    PlatformTextStream& operator=(const PlatformTextStream&) = delete;

    // Null when no stream could be made.
    std::FILE* File() const { return file; }
    // Closes the stream and returns what was printed to it; "" without one.
    std::string Take();

private:
    std::FILE* file = nullptr;
    char* printed = nullptr; // POSIX: the stream's own buffer
    std::size_t size = 0;
};
