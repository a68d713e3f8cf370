// Replies go out on the data channel, one client write each, at most one chunk long.
#include "palumo/protocol.h"
#include "rdp/channel_connection.h"
#include "rdp/channel_return_codes.h"

namespace palumo::plugin {

namespace {

static_assert(CHANNEL_CHUNK_LENGTH == PALUMO_REPLY_LIMIT, "servers expect a reply in one chunk");

}  // namespace

std::optional<std::string> ChannelConnection::WriteReply(const std::string& reply) {
    // The client reads the bytes after this call returns, until it reports the write finished.
    const WriteBuffers::Buffer buffer = writes_.Keep(reply);
    const UINT result = client_->Write(dataOpenHandle_, buffer.bytes,
                                       static_cast<ULONG>(reply.size()), buffer.userData);
    if (result == CHANNEL_RC_OK) return std::nullopt;
    writes_.Release(buffer.userData);
    return std::string(WriteFailureName(result));
}

ReplyWriter ChannelConnection::Replies() {
    return [this](const std::string& reply) { return WriteReply(reply); };
}

}  // namespace palumo::plugin
