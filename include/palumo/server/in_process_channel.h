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
    // Replies as the channel carries them: one longer than a channel chunk is
    // "ERROR|Response too long". Throws ProtocolError (client.h) when the plug-in reported a reply
    // longer than the buffer it was given.
    std::optional<std::string> Receive(std::chrono::milliseconds timeout) override;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace palumo::server
