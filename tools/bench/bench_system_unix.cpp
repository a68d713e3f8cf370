/*
 * The Linux versions: the processor name from the first "model name" line of /proc/cpuinfo, the
 * peak resident size from getrusage, and the temporary folder set through TMPDIR.
 */
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>

#include "bench_system.h"

std::string ProcessorName() {
    const std::string field = "model name";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        const std::string::size_type colon = line.find(':');
        // Only the start of the line must match, so the padding between the field name and the
        // colon does not matter.
        if (line.compare(0, field.size(), field) == 0 && colon != std::string::npos) {
            std::string name = line.substr(colon + 1);
            // Drops the spaces after the colon.
            name.erase(0, name.find_first_not_of(' '));
            return name;
        }
    }
    return "";
}

std::uint64_t PeakMemoryKiB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss);  // in KiB on Linux
}

// The last argument 1 replaces any TMPDIR already set.
void SetTempFolder(const std::string& folder) { setenv("TMPDIR", folder.c_str(), 1); }
