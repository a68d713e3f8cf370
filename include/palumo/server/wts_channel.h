// The plug-in's channels through the Remote Desktop host's WTS API: wtsapi32 on a Windows Remote
// Desktop host, FreeRDP's WTS API inside a FreeRDP server process on Linux. Over the static
// channels requests go out on PlmCmd1 and each reply comes back on PlmDta1 as one chunk; over the
// dynamic channel PlmDvc1 both go, each one message.
#pragma once

#include <chrono>
#include <string>

#include "palumo/protocol.h"
#include "palumo/server/channel.h"

namespace palumo::server {

// The plug-in reads requests on the first and answers on the second.
constexpr char kRequestChannelName[] = PALUMO_REQUEST_CHANNEL;
constexpr char kReplyChannelName[] = PALUMO_REPLY_CHANNEL;

// The plug-in's dynamic channel, which carries requests and replies.
constexpr char kDynamicChannelName[] = PALUMO_DYNAMIC_CHANNEL;

// Which of the plug-in's channels to open. A client loads the plug-in as a static channel add-in,
// as a dynamic one, or both.
// palumo_channels of the C interface has the same values.
enum class ChannelKind {
    Static = 0,             // PlmCmd1 and PlmDta1
    Dynamic = 1,            // PlmDvc1
    DynamicThenStatic = 2,  // PlmDvc1, or the static ones when the client has no dynamic plug-in
};

// The plug-in takes requests on either static channel.
enum class RequestChannel { Command, Data };

inline const char* NameOf(RequestChannel channel) {
    return channel == RequestChannel::Command ? kRequestChannelName : kReplyChannelName;
}

// Whose channels to open.
struct WtsSession {
    // The WTS server handle. Null is WTS_CURRENT_SERVER_HANDLE, the host the application runs on
    // (Windows). In a FreeRDP server: the peer's channel manager, from WTSOpenServerA.
    void* server = nullptr;
    // WTS_CURRENT_SESSION by default: the session the application runs in.
    unsigned long id = 0xFFFFFFFFUL;
    // An event (a Windows or WinPR HANDLE) that is set once the client has gone, or null. A
    // Windows host reports that through the channel itself; FreeRDP's WTS API does not, so a
    // FreeRDP server sets this when its peer disconnects, or a wait for a reply lasts its timeout.
    // The server handle and the event must outlive the channel.
    void* ended = nullptr;
};

class WtsChannel : public Channel {
public:
    // Opens the channels of that kind. Throws ConnectionLost when they cannot be opened: no
    // client, or a client without the plug-in (of that kind). Opening the dynamic channel waits
    // for the client's answer, at most kDynamicAnswerWait.
    explicit WtsChannel(const WtsSession& session = {}, ChannelKind kind = ChannelKind::Static);
    ~WtsChannel() override;
    WtsChannel(const WtsChannel&) = delete;
    WtsChannel& operator=(const WtsChannel&) = delete;

    void Send(const std::string& request) override;
    std::optional<std::string> Receive(std::chrono::milliseconds timeout) override;

    // Where the requests that follow are written; PlmCmd1 until told otherwise. Over the dynamic
    // channel every request goes on PlmDvc1.
    void SetRequestChannel(RequestChannel channel) { requestChannel_ = channel; }

    // The kind that was opened: Static or Dynamic.
    ChannelKind Kind() const { return kind_; }

    // How long a client may take to accept or refuse the dynamic channel; its dynamic channel
    // support may still be starting up right after the logon.
    static constexpr std::chrono::seconds kDynamicAnswerWait{10};

private:
    void* requests_ = nullptr;
    void* replies_ = nullptr;
    void* ended_ = nullptr;
    RequestChannel requestChannel_ = RequestChannel::Command;
    ChannelKind kind_ = ChannelKind::Static;
};

}  // namespace palumo::server
