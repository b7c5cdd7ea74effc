// The conversions, over MultiByteToWideChar and WideCharToMultiByte.
// Does not: normalise or compare names (the file system does).
#include "platform/windows/WideText.h"

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable in the files built with this one
#endif
#include <windows.h>

// Converts text between UTF-8 and UTF-16 and puts a Windows error code into words. Each conversion
// asks the system twice, first without a buffer for the length, then to fill a string of that
// size; a failed first call gives an empty string. WindowsErrorText sends the system's wide
// message through Utf8FromWide.
std::wstring WideFromUtf8(std::string_view text)
{
    // The system call refuses a length of 0, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string WindowsErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // The system allocates the message and stores its address in buffer, hence the cast and the
    // LocalFree below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length ? Utf8FromWide(std::wstring_view(buffer, length)) : std::string();
    if (buffer)
        LocalFree(buffer);
    // "Access is denied.\r\n" loses its last three characters.
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text;
}

std::string LastWindowsError() { return WindowsErrorText(GetLastError()); }
