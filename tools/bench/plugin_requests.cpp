/*
 * Sends requests to the plug-in's SimulationExecute through one 4096-byte reply buffer that every
 * call reuses. Send leaves the reply unread. Check reads replyLength_ bytes of the reply and
 * throws when they do not start with the request's expected start.
 */
#include "plugin_requests.h"

#include <stdexcept>

namespace {

// Well above the longest reply of the bench's requests, a spectrum of 31 values.
const std::size_t kReplyCapacity = 4096;

}  // namespace

PluginRequests::PluginRequests(const PluginLibrary& plugin)
    : execute_(plugin.simulationExecute), reply_(kReplyCapacity), replyLength_(0) {}

void PluginRequests::Send(const std::string& text) {
    execute_(text.c_str(), reply_.data(), reply_.size(), &replyLength_);
}

void PluginRequests::Check(const Request& request) {
    Send(request.text);
    const std::string reply(reply_.data(), replyLength_);
    if (reply.compare(0, request.expectedReplyStart.size(), request.expectedReplyStart) != 0) {
        throw std::runtime_error("the plug-in answered " + request.label + " with '" + reply +
                                 "', not with '" + request.expectedReplyStart + "...'");
    }
}
