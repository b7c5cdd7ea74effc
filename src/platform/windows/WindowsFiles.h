// What the platform room's Windows files share: a handle that closes itself,
// opening a file by its UTF-8 name, and the path a name finally leads to.
// Does not: read or write files (each service does its own).
#pragma once

#include <string>

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable in the files built with this one
#endif
#include <windows.h>

class WindowsHandle {
public:
    WindowsHandle() = default;
    explicit WindowsHandle(HANDLE handle) : handle(handle) {}
    ~WindowsHandle() { Close(); }
    WindowsHandle(WindowsHandle&& other) noexcept : handle(other.handle)
    {
        other.handle = INVALID_HANDLE_VALUE;
    }
    WindowsHandle& operator=(WindowsHandle&& other) noexcept;
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    HANDLE Get() const { return handle; }
    bool Valid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
    void Close();

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// Every other program may read, write, rename and delete the file while it
// is open, as they may on POSIX.
constexpr DWORD ShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// CreateFileW for a UTF-8 name, sharing everything; folders open too.
WindowsHandle OpenByName(const std::string& path, DWORD access, DWORD creation,
                         DWORD flags = FILE_ATTRIBUTE_NORMAL);
// Where path leads once every link on it is followed, written as the user
// would ("C:\work\script.txt", "\\server\share\x"), in UTF-8; false, with
// GetLastError() set, when nothing is there.
bool FinalPathOf(const std::string& path, std::string& resolved);
