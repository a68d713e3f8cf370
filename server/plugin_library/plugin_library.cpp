#include "plugin_library.h"

#include <stdexcept>

#include "palumo/protocol.h"

namespace {

// Room for the longest reply the channel carries and its terminating zero.
const std::size_t kReplyCapacity = PALUMO_REPLY_LIMIT + 1;

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path)
    : simulationExecute(nullptr), library_(palumo::platform::OpenLibrary(path.c_str())) {
    if (library_ == nullptr) {
        throw std::runtime_error("cannot load the plug-in " + path + " (error " +
                                 std::to_string(palumo::platform::LastError()) + ") " +
                                 palumo::platform::LastLoaderMessage());
    }
    simulationExecute = reinterpret_cast<SimulationExecuteFunction>(Find("SimulationExecute"));
    if (simulationExecute == nullptr) {
        palumo::platform::CloseLibrary(library_);
        throw std::runtime_error(path + " does not export SimulationExecute");
    }
}

PluginLibrary::~PluginLibrary() { palumo::platform::CloseLibrary(library_); }

palumo::platform::GenericFunction PluginLibrary::Find(const char* name) const {
    return palumo::platform::FindFunction(library_, name);
}

std::string PluginLibrary::Execute(const std::string& command) const {
    char reply[kReplyCapacity];
    std::uint32_t length = 0;
    simulationExecute(command.c_str(), reply, kReplyCapacity, &length);
    // Every reply holds at least "OK" or "ERROR": none copied means it did not fit, and then the
    // channel would not have carried it either.
    if (length == 0) return PALUMO_RESPONSE_TOO_LONG;
    if (length >= kReplyCapacity) {
        throw std::runtime_error("the plug-in reported a reply of " + std::to_string(length) +
                                 " bytes in a buffer of " + std::to_string(kReplyCapacity));
    }
    return std::string(reply, length);
}
