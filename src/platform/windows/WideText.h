// UTF-8, the program's text everywhere, to and from the UTF-16 of Windows'
// wide (W) calls, and the system's sentence for an error code, in one place
// for the platform room's Windows files.
// Does not: check that text is valid UTF-8 (an invalid byte becomes U+FFFD).
#pragma once

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// The system's sentence for a GetLastError() code, without its final period
// and line break ("Access is denied"), as strerror gives it on POSIX.
std::string WindowsErrorText(unsigned long code);
// The same for the calling thread's last error.
std::string LastWindowsError();
