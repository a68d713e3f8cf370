// Loading libraries with the dynamic linker, with its failures told in the Windows codes.
#include <dlfcn.h>

#include <cstdio>

#include "platform/platform.h"

namespace palumo::platform {

namespace {

// The Windows codes, so that a server sees the same numbers whichever client it talks to.
const std::uint32_t kModuleNotFound = 126;
const std::uint32_t kProcedureNotFound = 127;

// Plain arrays only: a thread_local with a destructor would keep the plug-in from ever being
// unloaded while the thread lives.
thread_local std::uint32_t lastError = 0;
thread_local char lastLoaderMessage[512];

void RememberFailure(std::uint32_t code) {
    lastError = code;
    const char* message = dlerror();
    std::snprintf(lastLoaderMessage, sizeof lastLoaderMessage, "%s",
                  message != nullptr ? message : "");
}

}  // namespace

LibraryHandle OpenLibrary(const char* path) {
    dlerror();
    LibraryHandle library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) RememberFailure(kModuleNotFound);
    return library;
}

GenericFunction FindFunction(LibraryHandle library, const char* name) {
    dlerror();
    void* address = dlsym(library, name);
    if (address == nullptr) {
        RememberFailure(kProcedureNotFound);
        return nullptr;
    }
    return reinterpret_cast<GenericFunction>(address);
}

void CloseLibrary(LibraryHandle library) { dlclose(library); }

std::uint32_t LastError() { return lastError; }

void SetLastError(std::uint32_t code) {
    lastError = code;
    lastLoaderMessage[0] = '\0';
}

std::string LastLoaderMessage() { return lastLoaderMessage; }

}  // namespace palumo::platform
