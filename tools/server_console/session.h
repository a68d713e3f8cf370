// The request/reply loop: runs script steps through the server library's client, one exchange at a
// time (a request goes out only once the previous reply is in), prints each request and reply and
// checks the reply against the script's expectation.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "palumo/server/client.h"
#include "script.h"
#include "statistics.h"

class Session {
public:
    // Moves the requests that follow to the given channel.
    using ChannelSwitch = std::function<void(RequestChannel)>;

    // replies: when given, every reply is also written there in full, escaped, one line each.
    Session(palumo::server::Client& client, ChannelSwitch switchChannel, std::ostream& out,
            std::chrono::milliseconds timeout, unsigned long repeat,
            std::ostream* replies = nullptr);

    // False when the script cannot go on: the client could not get back in step with the plug-in
    // after a reply that did not come. Throws ConnectionLost when the client goes away.
    bool Run(const Step& step);

    // Prints whatever the client sends within the time, unasked (between interactive lines).
    void Listen(std::chrono::milliseconds duration);

    std::size_t requests() const { return requests_; }
    // Missing or wrong replies and messages nobody asked for.
    std::size_t problems() const { return problems_; }

private:
    bool Request(const SendRequest& request);
    bool Check(const SendRequest& request, const std::string& reply, Milliseconds roundTrip,
               unsigned long round);
    void Print(const std::string& message, const std::string& note);
    void Fail(const std::string& why);

    palumo::server::Client& client_;
    ChannelSwitch switchChannel_;
    std::ostream& out_;
    std::ostream* replies_;
    std::chrono::milliseconds timeout_;
    unsigned long repeat_;
    RequestChannel channel_ = RequestChannel::Command;
    std::size_t requests_ = 0;
    std::size_t problems_ = 0;
};
