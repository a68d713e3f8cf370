// The built plug-in, loaded for the life of one object and unloaded again at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

class PluginLibrary {
public:
    using SimulationExecuteFunction = void (*)(const char*, char*, std::size_t, std::uint32_t*);

    PluginLibrary();
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    platform::GenericFunction Find(const char* name) const;
    // Runs one command through SimulationExecute with a roomy buffer; returns the reply.
    std::string Execute(const std::string& command) const;

    SimulationExecuteFunction simulationExecute;

private:
    platform::LibraryHandle library_;
};
