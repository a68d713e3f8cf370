// A plug-in whose answers the test decides, behind the server library's client.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "palumo/server/client.h"

// A plug-in whose answers the test decides; a reply that "does not come" is an empty answer.
class AnsweringChannel : public palumo::server::Channel {
public:
    std::function<std::vector<std::string>(const std::string&)> answer =
        [](const std::string& request) { return std::vector<std::string>{"OK|" + request}; };
    std::vector<std::string> sent;
    std::deque<std::string> arriving;

    void Send(const std::string& request) override {
        sent.push_back(request);
        for (std::string& reply : answer(request)) arriving.push_back(std::move(reply));
    }
    std::optional<std::string> Receive(std::chrono::milliseconds) override {
        if (arriving.empty()) return std::nullopt;
        std::string next = std::move(arriving.front());
        arriving.pop_front();
        return next;
    }
};

// The client owns its channel; the test keeps a view of it.
struct Plugin {
    Plugin() : channel(new AnsweringChannel), client(std::unique_ptr<AnsweringChannel>(channel)) {}
    AnsweringChannel* channel;
    palumo::server::Client client;
};
