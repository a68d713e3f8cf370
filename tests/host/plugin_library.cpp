/*
 * Holds one loaded copy of the plug-in. The constructor opens the library and resolves
 * SimulationExecute, the destructor closes the library, and Execute calls that function for string
 * commands.
 */
#include "plugin_library.h"

#include <stdexcept>

PluginLibrary::PluginLibrary() : library_(platform::OpenLibrary(PALUMO_PLUGIN_PATH)) {
    if (library_ == nullptr) throw std::runtime_error("cannot load " PALUMO_PLUGIN_PATH);
    simulationExecute = reinterpret_cast<SimulationExecuteFunction>(Find("SimulationExecute"));
}

PluginLibrary::~PluginLibrary() { platform::CloseLibrary(library_); }

platform::GenericFunction PluginLibrary::Find(const char* name) const {
    return platform::FindFunction(library_, name);
}

std::string PluginLibrary::Execute(const std::string& command) const {
    char reply[4096];
    std::uint32_t length = 0;
    simulationExecute(command.c_str(), reply, sizeof reply, &length);
    // The reply is cut by length, not by its zero, so a length of 0 gives an empty string.
    return std::string(reply, length);
}
