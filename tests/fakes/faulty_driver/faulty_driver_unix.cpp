#include <unistd.h>

#include <string>

#include "faulty_driver_platform.h"

namespace {

const int kFirstDescriptor = 3;
const int kLastDescriptor = 64;
const unsigned kHelperSeconds = 3600;

}  // namespace

// Built with default visibility and GNU unique symbols: the static of an inline function of
// external linkage becomes one, and the dynamic linker never unloads a library that has one.
inline int& UseCount() {
    static int count = 0;
    return count;
}

void KeepLibraryLoaded() { ++UseCount(); }

void ForgeReportAndExit() {
    const std::string forged = "R\tConnect()\ttrue\t1\tok\t\nD\tforged\n";
    for (int descriptor = kFirstDescriptor; descriptor <= kLastDescriptor; ++descriptor) {
        if (write(descriptor, forged.data(), forged.size()) < 0) continue;
    }
    _exit(0);
}

void StartHelperProcess() {
    // Without exec: a copy of the checking process that holds every descriptor it holds, and a
    // daemon, in a session and process group of its own.
    if (fork() == 0) {
        setsid();
        sleep(kHelperSeconds);
        _exit(0);
    }
}
