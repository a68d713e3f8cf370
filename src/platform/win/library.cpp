// Loading libraries with the Windows loader.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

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

}  // namespace platform
