/*
 * Logs process attach and detach; on attach it also records the directory of the given module
 * path.
 */
#include "rdp/library_lifecycle.h"

#include "driver/driver_location.h"
#include "log/log.h"

void OnProcessAttach(const std::string& modulePath) {
    Log("ProcessAttach");
    SetModuleDirectory(ModuleDirectoryOf(modulePath));
}

void OnProcessDetach() { Log("ProcessDetach"); }
