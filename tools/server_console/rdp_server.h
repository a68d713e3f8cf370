// The RDP side of the console, on libfreerdp2's server API: it listens, accepts one client over
// TLS, opens the plug-in's two static channels and, once the client is active, carries messages on
// them. Everything runs on the caller's thread: FreeRDP does its work only while Receive,
// AcceptClient or EndSession wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "transport.h"

struct rdp_freerdp_listener;
struct rdp_freerdp_peer;

// No session came about; what() says why, in terms a support engineer can act on.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerSettings {
    std::string bindAddress;
    std::uint16_t port;  // 0: any free port
    std::string certificateFile;
    std::string privateKeyFile;
};

class RdpServer final : public Transport {
public:
    // Listens. Throws SetupError.
    explicit RdpServer(const ServerSettings& settings);
    ~RdpServer() override;
    RdpServer(const RdpServer&) = delete;
    RdpServer& operator=(const RdpServer&) = delete;

    std::uint16_t port() const { return port_; }

    // Waits for a client to connect, log on and join both channels. Throws SetupError.
    void AcceptClient(std::chrono::milliseconds timeout);

    void Send(Channel channel, const std::string& text) override;
    std::optional<ChannelMessage> Receive(std::chrono::milliseconds timeout) override;

    // Logs the client off, the normal end of a session, and waits briefly for it to hang up.
    void EndSession();

private:
    static int OnPeerAccepted(rdp_freerdp_listener* listener, rdp_freerdp_peer* peer);
    static int OnPostConnect(rdp_freerdp_peer* peer);
    static int OnActivate(rdp_freerdp_peer* peer);
    static RdpServer& Of(rdp_freerdp_peer* peer);

    void SetUpPeer();
    bool OpenChannels();
    // Waits up to the timeout for network or channel activity and handles it; false once the
    // client is gone.
    bool Service(std::chrono::milliseconds timeout);
    std::optional<ChannelMessage> ReadMessage();

    ServerSettings settings_;
    rdp_freerdp_listener* listener_ = nullptr;
    std::uint16_t port_ = 0;
    rdp_freerdp_peer* peer_ = nullptr;
    void* channelManager_ = nullptr;
    void* channels_[2] = {};
    bool activated_ = false;
    std::string refusal_;  // why the console turned the client away during its logon
};
