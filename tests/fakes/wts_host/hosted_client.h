// The Remote Desktop client behind the fake's channels, with the plug-in loaded, as the client's
// own thread drives it: the static channels' client or the dynamic ones'.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class HostedClient {
public:
    virtual ~HostedClient() = default;

    // Whether the server's open of a channel of this name succeeds.
    virtual bool Open(const std::string& channel) = 0;
    // Hands a server's message on an open channel to the plug-in.
    virtual void Deliver(const std::string& channel, const std::string& message) = 0;
    // The replies the plug-in wrote since the last call, each with its channel, as the server reads
    // them; with cancel, the client drops them instead, as after a hang-up.
    virtual std::vector<std::pair<std::string, std::string>> TakeReplies(bool cancel) = 0;
    // The client disconnects; it may still end after that.
    virtual void Disconnect() = 0;
    virtual void Terminate() = 0;
};

// The static channels' client: VirtualChannelEntry, then connected. Throws std::runtime_error.
std::unique_ptr<HostedClient> MakeStaticClient(const std::string& pluginPath);
// The dynamic channels' client: VirtualChannelGetInstance, the plug-in initialised and connected.
// Throws std::runtime_error.
std::unique_ptr<HostedClient> MakeDynamicClient(const std::string& pluginPath);
