// The request/reply loop: runs script steps against a transport, one exchange at a time (a request
// goes out only once the previous reply is in), prints each request and reply and checks the reply
// against the script's expectation.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>

#include "script.h"
#include "statistics.h"
#include "transport.h"

class Session {
public:
    // replies: when given, every reply is also written there in full, escaped, one line each.
    Session(Transport& transport, std::ostream& out, std::chrono::milliseconds timeout,
            unsigned long repeat, std::ostream* replies = nullptr);

    // False when a reply did not come: a late one could then be taken for the next request's, so
    // a script must not go on. Throws ConnectionLost when the client goes away.
    bool Run(const Step& step);

    // Prints whatever the client sends within the time, unasked (between interactive lines).
    void Listen(std::chrono::milliseconds duration);

    std::size_t requests() const { return requests_; }
    // Missing, wrong or misplaced replies and messages nobody asked for.
    std::size_t problems() const { return problems_; }

private:
    bool Request(const SendRequest& request);
    bool Check(const SendRequest& request, const ChannelMessage& reply, Milliseconds roundTrip,
               unsigned long round);
    void Print(const ChannelMessage& message, const std::string& note);
    void Fail(const std::string& why);

    Transport& transport_;
    std::ostream& out_;
    std::ostream* replies_;
    std::chrono::milliseconds timeout_;
    unsigned long repeat_;
    Channel channel_ = Channel::Command;
    std::size_t requests_ = 0;
    std::size_t problems_ = 0;
};
