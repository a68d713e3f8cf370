// The plug-in loaded into this process and driven through its SimulationExecute export: develop
// and test a server application with no Remote Desktop at all. Requests run one at a time on a
// thread of the channel's own, so a slow command times out here as it would over RDP.
#pragma once

#include <memory>
#include <string>

#include "palumo/server/channel.h"

namespace palumo::server {

class InProcessChannel : public Channel {
public:
    // Throws std::runtime_error when the plug-in cannot be loaded.
    explicit InProcessChannel(const std::string& pluginPath);
    // Waits for a request that is running to end.
    ~InProcessChannel() override;
    InProcessChannel(const InProcessChannel&) = delete;
    InProcessChannel& operator=(const InProcessChannel&) = delete;

    void Send(const std::string& request) override;
    std::optional<std::string> Receive(std::chrono::milliseconds timeout) override;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace palumo::server
