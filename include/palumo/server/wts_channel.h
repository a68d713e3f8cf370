// The plug-in's channels through the Remote Desktop host's WTS API: wtsapi32 on a Windows Remote
// Desktop host, FreeRDP's WTS API inside a FreeRDP server process on Linux. Requests go out on
// PlmCmd1; each reply comes back on PlmDta1 as one chunk.
#pragma once

#include <string>

#include "palumo/protocol.h"
#include "palumo/server/channel.h"

namespace palumo::server {

// The plug-in reads requests on the first and answers on the second.
constexpr char kRequestChannelName[] = PALUMO_REQUEST_CHANNEL;
constexpr char kReplyChannelName[] = PALUMO_REPLY_CHANNEL;

// The plug-in takes requests on either channel.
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
    // Opens both channels. Throws ConnectionLost when they cannot be opened: no client, or a
    // client without the plug-in.
    explicit WtsChannel(const WtsSession& session = {});
    ~WtsChannel() override;
    WtsChannel(const WtsChannel&) = delete;
    WtsChannel& operator=(const WtsChannel&) = delete;

    void Send(const std::string& request) override;
    std::optional<std::string> Receive(std::chrono::milliseconds timeout) override;

    // Where the requests that follow are written; PlmCmd1 until told otherwise.
    void SetRequestChannel(RequestChannel channel) { requestChannel_ = channel; }

private:
    void* requests_ = nullptr;
    void* replies_ = nullptr;
    void* ended_ = nullptr;
    RequestChannel requestChannel_ = RequestChannel::Command;
};

}  // namespace palumo::server
