#include "plugin_library.h"

#include <memory>
#include <stdexcept>

namespace {
// Larger than any reply: the biggest, a whole spectrum, is well under 1 KiB.
const std::size_t kReplyCapacity = 1 << 16;
}  // namespace

PluginLibrary::PluginLibrary(const std::string& path)
    : simulationExecute(nullptr), library_(platform::OpenLibrary(path.c_str())) {
    if (library_ == nullptr) {
        throw std::runtime_error("cannot load the plug-in " + path + " (error " +
                                 std::to_string(platform::LastError()) + ") " +
                                 platform::LastLoaderMessage());
    }
    simulationExecute = reinterpret_cast<SimulationExecuteFunction>(Find("SimulationExecute"));
    if (simulationExecute == nullptr) {
        platform::CloseLibrary(library_);
        throw std::runtime_error(path + " does not export SimulationExecute");
    }
}

PluginLibrary::~PluginLibrary() { platform::CloseLibrary(library_); }

platform::GenericFunction PluginLibrary::Find(const char* name) const {
    return platform::FindFunction(library_, name);
}

std::string PluginLibrary::Execute(const std::string& command) const {
    // Left uninitialised: clearing 64 KiB would cost more than most requests.
    const std::unique_ptr<char[]> reply(new char[kReplyCapacity]);
    std::uint32_t length = 0;
    simulationExecute(command.c_str(), reply.get(), kReplyCapacity, &length);
    return std::string(reply.get(), length);
}
