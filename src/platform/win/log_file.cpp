// Where the log lives and how its file is opened.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win/temp_directory.h"

namespace palumo::platform {

std::string TempDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    return TempDirectoryFromQuery(length, buffer);
}

namespace {

// Readers and writers elsewhere are never locked out; delete sharing is left out, so the log is
// not moved away while another process writes to it.
const DWORD kLogSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

}  // namespace

bool LogFile::Open(const std::string& path, bool truncate) {
    Close();
    // Append access alone makes every write land at the end, even with other writers; emptying
    // needs write access, and the file is new then, so writes start at its end all the same.
    const DWORD access = truncate ? GENERIC_WRITE : FILE_APPEND_DATA;
    const DWORD disposition = truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
    const HANDLE file = CreateFileA(path.c_str(), access, kLogSharing, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    size_ = GetFileSizeEx(file, &size) && size.QuadPart > 0
                ? static_cast<std::uint64_t>(size.QuadPart)
                : 0;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

void LogFile::Append(const char* data, std::size_t size) {
    if (!IsOpen() || size > MAXDWORD) return;
    DWORD written = 0;
    WriteFile(reinterpret_cast<HANDLE>(handle_), data, static_cast<DWORD>(size), &written, nullptr);
}

void LogFile::Close() {
    if (!IsOpen()) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kClosed;
}

// The log's sharing leaves out delete sharing, so this fails while another process (or thread)
// holds the log open; the log then empties the file rather than let it grow.
bool MoveLogFile(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace palumo::platform
