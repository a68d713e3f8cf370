// Loading libraries with the Windows loader.
#include <windows.h>

#include "platform/platform.h"

namespace palumo::platform {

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
    // The libraries an absolute path's library imports come from its own folder, then the system's,
    // and never from the current folder or PATH; no process-wide search setting is changed for
    // that. Windows defines this only for an absolute path; anything else is loaded as LoadLibraryA
    // would.
    const DWORD flags = IsAbsolutePath(path)
                            ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
                            : 0;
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

std::string LastLoaderMessage() {
    // The system's text for the last error: the loader itself keeps no words of its own.
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, GetLastError(), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return std::string();
    std::string message(text, length);
    LocalFree(text);
    return message.substr(0, message.find_last_not_of("\r\n .") + 1);
}

}  // namespace palumo::platform
