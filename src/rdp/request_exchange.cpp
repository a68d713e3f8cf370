#include "rdp/request_exchange.h"

#include "log/log.h"
#include "palumo/protocol.h"
#include "rdp/virtual_channel_rdp.h"

namespace palumo::plugin {

namespace {

// Servers read a reply with one read of this size.
const std::size_t kMaxResponseLength = PALUMO_REPLY_LIMIT;

}  // namespace

void SendReply(const std::string& reply, const ReplyWriter& write) {
    LogJoined({"<-- ", reply});
    if (reply.size() > kMaxResponseLength) {
        Log("! Sending response failed (Response too long)");
        // The server waits for an answer to every request: tell it why there is none.
        SendReply(PALUMO_RESPONSE_TOO_LONG, write);
        return;
    }
    if (const std::optional<std::string> failure = write(reply))
        Log("! Sending response failed (" + *failure + ")");
}

void AnswerRequest(const std::string& request, const ReplyWriter& write) {
    Log("OnVirtualChannelDataReceived");
    LogJoined({"--> ", request});
    SendReply(thePlugin.ProcessRequest(request), write);
}

void AnswerTooLongRequest(std::size_t discardedLength, const ReplyWriter& write) {
    Log("! Request too long (" + std::to_string(discardedLength) + " bytes), discarded");
    SendReply(PALUMO_REQUEST_TOO_LONG, write);
}

}  // namespace palumo::plugin
