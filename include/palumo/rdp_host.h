// A Remote Desktop server on libfreerdp2, for trying a server application over real RDP on one
// Linux machine against the stock xfreerdp (Palumo::rdp_host): it listens, takes clients' logons
// over TLS and serves each client's session on a thread of its own, so that the WTS API
// (palumo::server::WtsChannel) can be used from any thread, as on a Windows host. One host serves
// any number of sessions at once: call Accept again for each next client.
#pragma once

#include <chrono>
#include <cstddef>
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
    // The plug-in's channels a client must offer to log on: both static ones, the dynamic channel
    // support that carries the dynamic one, or (DynamicThenStatic) either.
    server::ChannelKind pluginChannels = server::ChannelKind::Static;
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

// The clients that are logging on, defined beside the host.
struct Lobby;

class RdpHost {
public:
    // Clients that have connected and are logging on, at most: the client is untrusted, and each
    // holds a connection, its TLS state and a thread. One more is refused (its connection closed)
    // until Accept hands one of them over. Connections not yet taken from the socket, which only
    // Accept does, wait in the system's listen queue.
    static constexpr std::size_t kMaxLoggingOn = 8;
    // By default, a client that has not completed its logon this long after it connected is
    // turned away, so that one that connects and says nothing holds its place only so long.
    static constexpr std::chrono::seconds kLogOnLimit{30};

    // Listens. Throws SetupError.
    explicit RdpHost(const HostSettings& settings,
                     std::chrono::milliseconds logOnLimit = kLogOnLimit);
    ~RdpHost();
    RdpHost(const RdpHost&) = delete;
    RdpHost& operator=(const RdpHost&) = delete;

    std::uint16_t port() const { return port_; }

    // Waits for the next client to connect and log on with the plug-in's channels joined,
    // and hands its session over, served by the thread that logged it on. Clients that connect at
    // the same time log on side by side, each on its own thread, and each is handed over by this
    // or a later Accept. Throws SetupError when no client logged on in time, or when one failed
    // its logon (it is then gone; the others still log on).
    std::unique_ptr<RdpSession> Accept(std::chrono::milliseconds timeout);

private:
    HostSettings settings_;
    std::chrono::milliseconds logOnLimit_;
    std::unique_ptr<Lobby> lobby_;
    rdp_freerdp_listener* listener_ = nullptr;
    std::uint16_t port_ = 0;
};

}  // namespace palumo::rdp_host
