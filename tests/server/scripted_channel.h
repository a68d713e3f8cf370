// A channel that plays a script: each Receive takes the next entry, a reply or a timeout (none),
// and every request sent is kept, so a test sees what the client asked and in which order.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "palumo/server/channel.h"

class ScriptedChannel : public palumo::server::Channel {
public:
    ScriptedChannel(std::vector<std::string>* sent, std::deque<std::optional<std::string>> script)
        : sent_(sent), script_(std::move(script)) {}

    void Send(const std::string& request) override { sent_->push_back(request); }

    std::optional<std::string> Receive(std::chrono::milliseconds) override {
        if (script_.empty()) throw palumo::server::ConnectionLost("the script has ended");
        std::optional<std::string> next = std::move(script_.front());
        script_.pop_front();
        return next;
    }

private:
    std::vector<std::string>* sent_;
    std::deque<std::optional<std::string>> script_;
};
