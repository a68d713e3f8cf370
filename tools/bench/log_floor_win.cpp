// The floor as the Windows log writes a line: the temporary folder from GetTempPathA, and the
// file opened for appending with deny-none sharing, its size read, one write.
#include <windows.h>

#include "log/log_file.h"
#include "log_floor.h"
#include "platform/platform.h"

const char kFloorSteps[] =
    "per line: GetTempPathA, CreateFileA(FILE_APPEND_DATA, FILE_SHARE_READ|FILE_SHARE_WRITE, "
    "OPEN_ALWAYS), GetFileSizeEx with the size check, one WriteFile, CloseHandle";

namespace {

bool Empty(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

}  // namespace

bool WriteFloorLine(const std::string& fileName, const char* line, std::size_t length) {
    const std::string path =
        palumo::platform::TempDirectory() + palumo::platform::kPathSeparator + fileName;
    const HANDLE file =
        CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool written = GetFileSizeEx(file, &size);
    if (written && static_cast<std::uint64_t>(size.QuadPart) >= palumo::plugin::kLogSizeLimit) {
        // This handle may only append; another one empties the file.
        written = Empty(path);
    }
    DWORD bytesWritten = 0;
    written = written &&
              WriteFile(file, line, static_cast<DWORD>(length), &bytesWritten, nullptr) &&
              bytesWritten == length;
    return CloseHandle(file) && written;
}
