// Replies go out on the data channel, one client write each, at most one chunk long.
#include "log/log.h"
#include "palumo/protocol.h"
#include "rdp/channel_connection.h"
#include "rdp/channel_return_codes.h"

namespace palumo::plugin {

namespace {

const std::size_t kMaxResponseLength = CHANNEL_CHUNK_LENGTH;
static_assert(kMaxResponseLength == PALUMO_REPLY_LIMIT, "servers expect a reply in one chunk");

}  // namespace

void ChannelConnection::SendResponse(const std::string& reply) {
    LogJoined({"<-- ", reply});
    if (reply.size() > kMaxResponseLength) {
        Log("! Sending response failed (Response too long)");
        // The server waits for an answer to every request: tell it why there is none.
        SendResponse(PALUMO_RESPONSE_TOO_LONG);
        return;
    }
    // The client reads the bytes after this call returns, until it reports the write finished.
    const WriteBuffers::Buffer buffer = writes_.Keep(reply);
    const UINT result = client_->Write(dataOpenHandle_, buffer.bytes,
                                       static_cast<ULONG>(reply.size()), buffer.userData);
    if (result == CHANNEL_RC_OK) return;
    writes_.Release(buffer.userData);
    Log(std::string("! Sending response failed (") + WriteFailureName(result) + ")");
}

}  // namespace palumo::plugin
