/*
 * Opens the plug-in's channels in a session and moves request and reply texts over them. Unless a
 * static channel is required, one dynamic channel is tried first and serves both ways. Otherwise,
 * or when that attempt fails, separate static request and reply channels are opened. Receive hands
 * the reply handle to WaitForReply together with the channel's kind and the session's end event.
 */
#include "palumo/server/wts_channel.h"

#include "dynamic_open.h"
#include "reply_wait.h"
#include "wts_api.h"

namespace palumo::server {

namespace {

// pluginKind is appended right after the plug-in's name, so the empty text gives the plain
// message.
ConnectionLost Refused(const char* name, const char* pluginKind) {
    return ConnectionLost(std::string("cannot open channel ") + name +
                          ": no client, or the client has no PalumoClientDriver plug-in" +
                          pluginKind);
}

HANDLE Open(const WtsSession& session, const char* name) {
    // The API takes the name as writable, though no implementation writes to it.
    const HANDLE channel = WTSVirtualChannelOpen(static_cast<HANDLE>(session.server), session.id,
                                                 const_cast<char*>(name));
    if (!channel) throw Refused(name, "");
    return channel;
}

}  // namespace

WtsChannel::WtsChannel(const WtsSession& session, ChannelKind kind) : ended_(session.ended) {
    if (kind != ChannelKind::Static) {
        requests_ = OpenDynamicChannel(session, kDynamicChannelName, kDynamicAnswerWait);
        if (requests_) {
            // One channel both ways.
            replies_ = requests_;
            kind_ = ChannelKind::Dynamic;
            return;
        }
        // Falling back to static channels happens only for a kind other than Dynamic; a required
        // dynamic channel throws instead.
        if (kind == ChannelKind::Dynamic)
            throw Refused(kDynamicChannelName, " for dynamic channels");
    }
    requests_ = Open(session, kRequestChannelName);
    // When the reply channel fails, the request channel that is already open is closed before
    // rethrowing, because a constructor that throws never runs the destructor.
    try {
        replies_ = Open(session, kReplyChannelName);
    } catch (...) {
        WTSVirtualChannelClose(requests_);
        throw;
    }
}

WtsChannel::~WtsChannel() {
    // With one dynamic channel both handles are equal, so it is closed only once.
    if (replies_ != requests_) WTSVirtualChannelClose(replies_);
    WTSVirtualChannelClose(requests_);
}

void WtsChannel::Send(const std::string& request) {
    // A request marked for the data channel goes out on the reply handle.
    const HANDLE channel = requestChannel_ == RequestChannel::Data ? replies_ : requests_;
    ULONG written = 0;
    // A short write fails the same way a failed call does.
    if (!WTSVirtualChannelWrite(channel, const_cast<char*>(request.data()),
                                static_cast<ULONG>(request.size()), &written) ||
        written != request.size()) {
        const char* name =
            kind_ == ChannelKind::Dynamic ? kDynamicChannelName : NameOf(requestChannel_);
        throw ConnectionLost(std::string("cannot write on ") + name + ": the client has gone");
    }
}

std::optional<std::string> WtsChannel::Receive(std::chrono::milliseconds timeout) {
    return WaitForReply(replies_, kind_, ended_, timeout);
}

}  // namespace palumo::server
