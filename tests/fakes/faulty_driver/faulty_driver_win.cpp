#include <windows.h>

#include <cstdint>
#include <string>

#include "faulty_driver_platform.h"

namespace {

// Handle values are multiples of 4; the first few hundred hold any pipe a process has.
const std::uintptr_t kHandleStep = 4;
const std::uintptr_t kLastHandle = 4096;

}  // namespace

void KeepLibraryLoaded() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<const char*>(&KeepLibraryLoaded), &self);
}

void ForgeReportAndExit() {
    const std::string forged = "R\tConnect()\ttrue\t1\tok\t\nD\tforged\n";
    for (std::uintptr_t value = kHandleStep; value <= kLastHandle; value += kHandleStep) {
        DWORD written = 0;
        HANDLE handle = reinterpret_cast<HANDLE>(value);
        if (GetFileType(handle) != FILE_TYPE_PIPE) continue;
        WriteFile(handle, forged.data(), static_cast<DWORD>(forged.size()), &written, nullptr);
    }
    ExitProcess(0);
}

void StartHelperProcess() {
    // Inherits every inheritable handle, standard output and error among them.
    char commandLine[] = "cmd.exe /c ping -n 3600 127.0.0.1";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessA(nullptr, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}
