#include "entry/library_lifecycle.h"

#include "driver/driver_location.h"
#include "log/log.h"

namespace palumo::plugin {

// Both run inside the loader's notification, where an exception would end the client's process.

void OnProcessAttach(const char* modulePath) {
    try {
        Log("ProcessAttach");
        SetModuleDirectory(ModuleDirectoryOf(modulePath));
    } catch (...) {
    }
}

void OnProcessDetach() {
    try {
        Log("ProcessDetach");
    } catch (...) {
    }
}

}  // namespace palumo::plugin
