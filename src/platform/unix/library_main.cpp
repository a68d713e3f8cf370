#include <dlfcn.h>

#include "rdp/library_lifecycle.h"

namespace {

std::string LibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

// Plays the part of the Windows attach and detach notifications. It is built right after the
// plug-in object and so destroyed right before it: "ProcessDetach" precedes "~VirtualChannelRDP".
struct LibraryNotifications {
    LibraryNotifications() { OnProcessAttach(LibraryPath()); }
    ~LibraryNotifications() { OnProcessDetach(); }
};

LibraryNotifications notifications __attribute__((init_priority(201)));

}  // namespace
