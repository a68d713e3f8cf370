// The way requests reach the plug-in and replies come back: the WTS API on a Remote Desktop host,
// the plug-in loaded in-process, or a fake in tests. One reply per request, in order.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace palumo::server {

// The connection to the plug-in is gone: every later call fails too. Open a new channel.
class ConnectionLost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Channel {
public:
    virtual ~Channel() = default;

    // Sends one whole request. Throws ConnectionLost.
    virtual void Send(const std::string& request) = 0;
    // The next reply, or nothing when none came within the timeout. Throws ConnectionLost.
    virtual std::optional<std::string> Receive(std::chrono::milliseconds timeout) = 0;
};

}  // namespace palumo::server
