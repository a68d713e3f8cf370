// Loading libraries with the Windows loader.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\..." or a UNC or device path "\\...". A rooted "\..." or a drive-relative "C:..." still
// depends on the current drive or folder.
bool IsAbsolutePath(const char* path) {
    const bool driveAndRoot = path[0] != '\0' && path[1] == ':' && IsSeparator(path[2]);
    const bool doubleSeparator = IsSeparator(path[0]) && IsSeparator(path[1]);
    return driveAndRoot || doubleSeparator;
}

}  // namespace

LibraryHandle OpenLibrary(const char* path) {
    // Windows defines the search beside the library only for an absolute path; anything else is
    // loaded as LoadLibraryA would.
    const DWORD flags = IsAbsolutePath(path) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
    return LoadLibraryExA(path, nullptr, flags);
}

GenericFunction FindFunction(LibraryHandle library, const char* name) {
    // Through FARPROC's generic form: a direct cast between function types warns.
    return reinterpret_cast<GenericFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(library), name)));
}

void CloseLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::uint32_t LastError() { return GetLastError(); }

void SetLastError(std::uint32_t code) { ::SetLastError(code); }

std::string LastLoaderMessage() { return std::string(); }

// Kept although the driver itself is loaded by its full path: libraries it loads later by bare name
// are found beside it, and the current folder drops out of the search order.
void UseDriverFolder(const std::string& folder) { SetDllDirectoryA(folder.c_str()); }

}  // namespace platform
