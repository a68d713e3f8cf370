// The console's view of an RDP session: send a message on one of the plug-in's channels, wait for
// the next message from the client. The request loop runs against this; its tests run it against a
// scripted fake.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

enum class Channel { Command, Data };

inline const char* ChannelName(Channel channel) {
    return channel == Channel::Command ? "PlmCmd1" : "PlmDta1";
}

struct ChannelMessage {
    Channel channel;
    std::string text;
};

// The client has gone; what() says how.
class ConnectionLost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual void Send(Channel channel, const std::string& text) = 0;
    // The next whole message from the client, or nothing when none came within the timeout.
    virtual std::optional<ChannelMessage> Receive(std::chrono::milliseconds timeout) = 0;
};
