// The shared handle and name helpers over CreateFileW and
// GetFinalPathNameByHandleW.
// Does not: keep any state of its own.
#include "platform/windows/WindowsFiles.h"

#include "platform/windows/WideText.h"

WindowsHandle& WindowsHandle::operator=(WindowsHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        handle = other.handle;
        other.handle = INVALID_HANDLE_VALUE;
    }
    return *this;
}

void WindowsHandle::Close()
{
    if (Valid())
        CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

WindowsHandle OpenByName(const std::string& path, DWORD access, DWORD creation, DWORD flags)
{
    // Backup semantics lets a folder be opened like a file.
    return WindowsHandle(CreateFileW(WideFromUtf8(path).c_str(), access, ShareEverything, nullptr,
                                     creation, flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool FinalPathOf(const std::string& path, std::string& resolved)
{
    const WindowsHandle file = OpenByName(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    if (!file.Valid())
        return false;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(length + 1);
    }
    // The answer carries the long-path prefix, which messages and the
    // user's own paths do not.
    if (buffer.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        buffer = L"\\\\" + buffer.substr(8);
    else if (buffer.compare(0, 4, L"\\\\?\\") == 0)
        buffer = buffer.substr(4);
    resolved = Utf8FromWide(buffer);
    return true;
}
