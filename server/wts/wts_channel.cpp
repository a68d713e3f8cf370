#include "palumo/server/wts_channel.h"

#include "reply_wait.h"
#include "wts_api.h"

namespace palumo::server {

namespace {

// The plug-in reads requests on the first and answers on the second.
char kRequestChannel[] = "PlmCmd1";
char kReplyChannel[] = "PlmDta1";

HANDLE Open(const WtsSession& session, char* name) {
    const HANDLE channel =
        WTSVirtualChannelOpen(static_cast<HANDLE>(session.server), session.id, name);
    if (!channel) {
        throw ConnectionLost(std::string("cannot open channel ") + name +
                             ": no client, or the client has no PalumoClientDriver plug-in");
    }
    return channel;
}

}  // namespace

WtsChannel::WtsChannel(const WtsSession& session)
    : requests_(Open(session, kRequestChannel)), ended_(session.ended) {
    try {
        replies_ = Open(session, kReplyChannel);
    } catch (...) {
        WTSVirtualChannelClose(requests_);
        throw;
    }
}

WtsChannel::~WtsChannel() {
    WTSVirtualChannelClose(replies_);
    WTSVirtualChannelClose(requests_);
}

void WtsChannel::Send(const std::string& request) {
    ULONG written = 0;
    if (!WTSVirtualChannelWrite(requests_, const_cast<char*>(request.data()),
                                static_cast<ULONG>(request.size()), &written) ||
        written != request.size()) {
        throw ConnectionLost(std::string("cannot write on ") + kRequestChannel +
                             ": the client has gone");
    }
}

std::optional<std::string> WtsChannel::Receive(std::chrono::milliseconds timeout) {
    return WaitForReply(replies_, ended_, timeout);
}

}  // namespace palumo::server
