// The plug-in's SimulationExecute as the timed loops call it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "request_kinds.h"

// Keeps one reply buffer for the whole run, so that the figures hold the plug-in's work and not
// the bench's allocations.
class PluginRequests {
public:
    explicit PluginRequests(const PluginLibrary& plugin);

    // Sends the request without looking at the reply.
    void Send(const std::string& text);
    // Sends the request; throws std::runtime_error when the reply does not start as it should.
    void Check(const Request& request);

private:
    PluginLibrary::SimulationExecuteFunction execute_;
    std::vector<char> reply_;
    std::uint32_t replyLength_;
};
