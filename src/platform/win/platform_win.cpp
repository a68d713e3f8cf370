#include <windows.h>

#include <share.h>
#include <cstdio>
#include <ext/stdio_filebuf.h>

#include "platform/platform.h"
#include "platform/win/temp_directory.h"

namespace platform {

const char kPathSeparator = '\\';
const std::size_t kMaxPathLength = MAX_PATH;
const char kLibrarySuffix[] = ".dll";

LocalTime CurrentLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::string TempDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    return TempDirectoryFromQuery(length, buffer);
}

namespace {

// A stdio_filebuf over a FILE* does not close it; this one does, once the buffer is flushed.
class OwningFileBuffer : public __gnu_cxx::stdio_filebuf<char> {
public:
    explicit OwningFileBuffer(FILE* file)
        : __gnu_cxx::stdio_filebuf<char>(file, std::ios::out), file_(file) {}
    ~OwningFileBuffer() override {
        close();
        std::fclose(file_);
    }

private:
    FILE* file_;
};

}  // namespace

std::unique_ptr<std::streambuf> OpenLogFile(const std::string& path, bool truncate) {
    FILE* file = _fsopen(path.c_str(), truncate ? "wt" : "at", _SH_DENYNO);
    if (file == nullptr) return nullptr;
    return std::make_unique<OwningFileBuffer>(file);
}

LibraryHandle OpenLibrary(const char* path) { return LoadLibraryA(path); }

GenericFunction FindFunction(LibraryHandle library, const char* name) {
    // Through FARPROC's generic form: a direct cast between function types warns.
    return reinterpret_cast<GenericFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(library), name)));
}

void CloseLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::uint32_t LastError() { return GetLastError(); }

void SetLastError(std::uint32_t code) { ::SetLastError(code); }

std::string LastLoaderMessage() { return std::string(); }

std::string PrepareDriverLoad(const std::string& folder, const std::string& fileName) {
    SetDllDirectoryA(folder.c_str());
    return fileName;
}

void ShowMessage(const std::string& text, const std::string& caption) {
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

}  // namespace platform
