// The one process-wide plug-in object: it lives from library load to unload and owns the
// Instrument that every request, from the channel or from SimulationExecute, is run with.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "command/instrument.h"

extern const char CommandChannelName[];
extern const char DataChannelName[];

class VirtualChannelRDP {
public:
    VirtualChannelRDP();
    ~VirtualChannelRDP();
    VirtualChannelRDP(const VirtualChannelRDP&) = delete;
    VirtualChannelRDP& operator=(const VirtualChannelRDP&) = delete;

    // Runs one command text and returns the reply text. Requests from any thread run one at a
    // time: they share one Instrument and its driver.
    std::string ProcessRequest(const std::string& text);

private:
    std::mutex requestMutex_;
    std::unique_ptr<Instrument> instrument;
};

extern VirtualChannelRDP thePlugin;
