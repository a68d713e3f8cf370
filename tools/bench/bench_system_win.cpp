#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "bench_system.h"

namespace {

const std::uint64_t kBytesPerKiB = 1024;
// Processor names are far shorter: "Intel(R) Xeon(R) Processor", "AMD Ryzen 7 5800X 8-Core ...".
const DWORD kProcessorNameCapacity = 256;

}  // namespace

std::string ProcessorName() {
    char name[kProcessorNameCapacity] = "";
    DWORD size = sizeof name;
    const LSTATUS status =
        RegGetValueA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                     "ProcessorNameString", RRF_RT_REG_SZ, nullptr, name, &size);
    return status == ERROR_SUCCESS ? name : "";
}

std::uint64_t PeakMemoryKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / kBytesPerKiB;
}

// GetTempPathA, which the plug-in's log asks, reads TMP first, then TEMP.
void SetTempFolder(const std::string& folder) {
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
}
