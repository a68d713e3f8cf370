#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "entry/library_lifecycle.h"
#include "rdp/load_order.h"

namespace palumo::plugin {

namespace {

// The path the dynamic linker loaded the library from, made absolute: a relative one holds only
// until the host changes its current folder, and the drivers are looked for beside the library.
std::string LibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(info.dli_fname, failed);
    return failed ? info.dli_fname : absolute.string();
}

// Plays the part of the Windows attach and detach notifications. It is built right after the
// plug-in object and so destroyed right before it: "ProcessDetach" precedes "~VirtualChannelRDP".
struct LibraryNotifications {
    LibraryNotifications() {
        // An exception here would end the client's process while it loads the library.
        try {
            OnProcessAttach(LibraryPath().c_str());
        } catch (...) {
        }
    }
    ~LibraryNotifications() { OnProcessDetach(); }
};

LibraryNotifications notifications __attribute__((init_priority(kLoadNotificationInitPriority)));

}  // namespace

}  // namespace palumo::plugin
