// The plug-in library as a local program sees it: loaded for the life of one object, driven
// through SimulationExecute, and unloaded again at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

class PluginLibrary {
public:
    using SimulationExecuteFunction = void (*)(const char*, char*, std::size_t, std::uint32_t*);

    // Throws std::runtime_error when the library cannot be loaded or lacks SimulationExecute.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    palumo::platform::GenericFunction Find(const char* name) const;
    // Runs one command and answers as the plug-in's channel would: a reply longer than the
    // channel carries is "ERROR|Response too long". Throws std::runtime_error when the plug-in
    // reports a reply longer than the buffer it was given, which is then never read.
    std::string Execute(const std::string& command) const;

    SimulationExecuteFunction simulationExecute;

private:
    palumo::platform::LibraryHandle library_;
};
