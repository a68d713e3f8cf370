// A Remote Desktop server on libfreerdp2, for trying a server application over real RDP on one
// Linux machine against the stock xfreerdp (Palumo::rdp_host): it listens, takes a client's logon
// over TLS and then serves that client's session on a thread of its own, so that the WTS API
// (palumo::server::WtsChannel) can be used from any thread, as on a Windows host.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "palumo/server/wts_channel.h"

struct rdp_freerdp_listener;

namespace palumo::rdp_host {

// No session came about; what() says why, in terms a support engineer can act on.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HostSettings {
    std::string bindAddress;
    std::uint16_t port;  // 0: any free port
    std::string certificateFile;
    std::string privateKeyFile;
};

// One client's session, from its logon to its end.
class RdpSession {
public:
    virtual ~RdpSession() = default;
    // What WtsChannel opens the plug-in's channels with. Valid as long as this session object.
    virtual server::WtsSession Channels() const = 0;
    // Logs the client off, the normal end of a session, and waits briefly for it to hang up.
    virtual void End() = 0;
    // Breaks the connection off, as a failing network does: the client may reconnect.
    virtual void Drop() = 0;
};

class RdpHost {
public:
    // Listens. Throws SetupError.
    explicit RdpHost(const HostSettings& settings);
    ~RdpHost();
    RdpHost(const RdpHost&) = delete;
    RdpHost& operator=(const RdpHost&) = delete;

    std::uint16_t port() const { return port_; }

    // Waits for a client to connect and log on with both of the plug-in's channels joined.
    // Throws SetupError.
    std::unique_ptr<RdpSession> Accept(std::chrono::milliseconds timeout);

private:
    HostSettings settings_;
    rdp_freerdp_listener* listener_ = nullptr;
    std::uint16_t port_ = 0;
};

}  // namespace palumo::rdp_host
