#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ext/stdio_filebuf.h>
#include <iostream>

#include "platform/platform.h"
#include "platform/unix/temp_directory.h"

namespace platform {

const char kPathSeparator = '/';
const std::size_t kMaxPathLength = PATH_MAX;
const char kLibrarySuffix[] = ".so";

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

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_mon + 1),
            static_cast<unsigned>(local.tm_mday),        static_cast<unsigned>(local.tm_hour),
            static_cast<unsigned>(local.tm_min),         static_cast<unsigned>(local.tm_sec)};
}

std::string TempDirectory() { return TempDirectoryFromEnvironment(std::getenv("TMPDIR")); }

std::unique_ptr<std::streambuf> OpenLogFile(const std::string& path, bool truncate) {
    // In a shared /tmp another user could plant a link here: never follow one, and keep the file
    // private to the user.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    const int fd = open(path.c_str(), flags, 0600);
    if (fd < 0) return nullptr;
    return std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::out);
}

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

std::string PrepareDriverLoad(const std::string& folder, const std::string& fileName) {
    return folder + kPathSeparator + fileName;
}

void ShowMessage(const std::string& text, const std::string& caption) {
    std::cerr << caption << ": " << text << std::endl;
}

}  // namespace platform
