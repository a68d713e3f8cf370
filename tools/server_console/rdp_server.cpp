/*
 * Runs a one-client RDP server on FreeRDP. The constructor checks the key files, opens the
 * listener and reads back its port. AcceptClient then waits for one connection, closes the
 * listener, sets the peer up for TLS only and drives it until the client's logon completes.
 * FreeRDP's callbacks are static functions that find the RdpServer again, through listener->param1
 * on accept and through the peer's context on post-connect and activate. Once the client is
 * active, Send writes to one of two channel handles. Receive alternates between reading queued
 * messages and Service, which waits on the peer's and the channel manager's event handles and
 * processes them.
 */
#include "rdp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <freerdp/channels/channels.h>
#include <freerdp/channels/wtsvc.h>
#include <freerdp/freerdp.h>
#include <freerdp/listener.h>
#include <freerdp/peer.h>
#include <winpr/ssl.h>
#include <winpr/synch.h>
#include <winpr/wlog.h>
#include <winpr/wtsapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// OpenChannels goes through these in this order and stops at the first one it cannot open; each
// handle is stored at channels_[int value of the enum], the same index Send and ReadMessage use.
constexpr Channel Channels[] = {Channel::Command, Channel::Data};
// How long EndSession keeps servicing the connection after the logoff while it waits for the
// client to hang up.
constexpr auto HangUpWait = std::chrono::seconds(5);

// The peer's context, with the way back to the server object for FreeRDP's callbacks.
struct ConsoleContext {
    // base comes first, so the rdpContext pointer the peer holds also points at the whole
    // ConsoleContext, which SetUpPeer and Of cast it to.
    rdpContext base;
    RdpServer* server;
};

// Turns a deadline into a wait timeout, clamped at zero: 250 ms ahead gives 250, and 10 ms behind
// gives 0 rather than a negative count cast to a huge DWORD.
DWORD Milliseconds(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<DWORD>(std::max<std::int64_t>(left.count(), 0));
}

// Opens the file only to test it, so a missing or unreadable key file is reported by name before
// any FreeRDP set-up.
void CheckReadable(const std::string& path, const char* what) {
    std::ifstream file(path);
    if (!file) {
        throw SetupError(std::string("cannot read the ") + what + " " + path + ": " +
                         std::strerror(errno));
    }
}

// Reads the local port of the listener's first socket, which is what the console prints when port
// 0 let the system choose; returns 0 when there are no descriptors or getsockname fails.
std::uint16_t BoundPort(freerdp_listener* listener) {
    void* fds[32] = {};
    int count = 0;
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (!listener->GetFileDescriptor(listener, fds, &count) || count < 1 ||
        getsockname(static_cast<int>(reinterpret_cast<std::intptr_t>(fds[0])),
                    reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    // The port sits at a different offset in IPv4 and IPv6 addresses, so the family decides which
    // layout is read; either way it is in network byte order.
    return ntohs(address.ss_family == AF_INET6
                     ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                     : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

}  // namespace

// Both files are checked before anything is allocated, so a bad path throws with nothing to
// release. The WTS function table is registered before SetUpPeer opens the channel manager.
RdpServer::RdpServer(const ServerSettings& settings) : settings_(settings) {
    CheckReadable(settings_.certificateFile, "TLS certificate");
    CheckReadable(settings_.privateKeyFile, "TLS private key");
    WTSRegisterWtsApiFunctionTable(FreeRDP_InitWtsApi());
    winpr_InitializeSSL(WINPR_SSL_INIT_DEFAULT);
    listener_ = freerdp_listener_new();
    if (!listener_) throw SetupError("cannot create an RDP listener (out of memory?)");
    // param1 is how the static OnPeerAccepted finds this object again.
    listener_->param1 = this;
    listener_->PeerAccepted = OnPeerAccepted;
    const std::string where = settings_.bindAddress + ":" + std::to_string(settings_.port);
    if (!listener_->Open(listener_, settings_.bindAddress.c_str(), settings_.port)) {
        // A throwing constructor gets no destructor call, so the listener is freed here.
        freerdp_listener_free(listener_);
        throw SetupError("cannot listen on " + where + " (port in use, or not an address here?)");
    }
    port_ = BoundPort(listener_);
}

// Releases in dependency order: the channels, then the manager they were opened through, then the
// peer's context, and the peer last.
RdpServer::~RdpServer() {
    if (peer_) {
        peer_->Disconnect(peer_);
        for (void* channel : channels_) {
            if (channel) WTSVirtualChannelClose(channel);
        }
        if (channelManager_) WTSCloseServer(channelManager_);
        freerdp_peer_context_free(peer_);
        freerdp_peer_free(peer_);
    }
    listener_->Close(listener_);
    freerdp_listener_free(listener_);
}

// Both phases share one deadline. The first waits on the listener until OnPeerAccepted stores a
// peer; the second services the peer until OnActivate sets activated_. With 60 s, a client that
// connects after 50 s has 10 s left to log on. The message shows whole seconds, so 1500 ms reads
// "1 s".
void RdpServer::AcceptClient(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const std::string within =
        " within " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) + " s";
    while (!peer_) {
        if (Clock::now() >= deadline) throw SetupError("no RDP client connected" + within);
        HANDLE handles[MAXIMUM_WAIT_OBJECTS];
        const DWORD count = listener_->GetEventHandles(listener_, handles, MAXIMUM_WAIT_OBJECTS);
        if (count == 0 ||
            WaitForMultipleObjects(count, handles, FALSE, Milliseconds(deadline)) == WAIT_FAILED) {
            throw SetupError("waiting for a client failed");
        }
        // Accepting a pending connection is what calls OnPeerAccepted and ends the loop.
        if (!listener_->CheckFileDescriptor(listener_))
            throw SetupError("accepting a client failed");
    }
    // One client per run: later connections are refused rather than left waiting.
    listener_->Close(listener_);
    SetUpPeer();
    while (!activated_) {
        // A failed Service during logon may follow OpenChannels turning the client away, in which
        // case refusal_ holds the specific reason.
        if (!Service(std::chrono::milliseconds(Milliseconds(deadline)))) {
            throw SetupError(refusal_.empty()
                                 ? "the client hung up during its logon (TLS refused? see "
                                   "FreeRDP's messages above)"
                                 : refusal_);
        }
        // activated_ is tested again so that a logon completed in the last round is not reported
        // as a timeout.
        if (!activated_ && Clock::now() >= deadline)
            throw SetupError("the client connected but did not complete its logon" + within);
    }
}

int RdpServer::OnPeerAccepted(rdp_freerdp_listener* listener, rdp_freerdp_peer* peer) {
    auto* server = static_cast<RdpServer*>(listener->param1);
    // Any connection after the first is turned down.
    if (server->peer_) return FALSE;
    server->peer_ = peer;
    return TRUE;
}

// Valid only after SetUpPeer has stored this object in the peer's context.
RdpServer& RdpServer::Of(rdp_freerdp_peer* peer) {
    return *reinterpret_cast<ConsoleContext*>(peer->context)->server;
}

void RdpServer::SetUpPeer() {
    // Must be set before the context is created, so the allocation has room for the server
    // pointer.
    peer_->ContextSize = sizeof(ConsoleContext);
    if (!freerdp_peer_context_new(peer_)) throw SetupError("cannot set up the client's session");
    reinterpret_cast<ConsoleContext*>(peer_->context)->server = this;
    channelManager_ = WTSOpenServerA(reinterpret_cast<LPSTR>(peer_->context));
    if (!channelManager_ || channelManager_ == INVALID_HANDLE_VALUE) {
        // Cleared so the destructor does not call WTSCloseServer on an invalid handle.
        channelManager_ = nullptr;
        throw SetupError("cannot set up the virtual channel manager");
    }
    rdpSettings* settings = peer_->settings;
    // TLS is the only security allowed: standard RDP security and NLA are both switched off, and
    // the certificate and key come from the settings.
    if (!freerdp_settings_set_string(settings, FreeRDP_CertificateFile,
                                     settings_.certificateFile.c_str()) ||
        !freerdp_settings_set_string(settings, FreeRDP_PrivateKeyFile,
                                     settings_.privateKeyFile.c_str()) ||
        !freerdp_settings_set_bool(settings, FreeRDP_TlsSecurity, TRUE) ||
        !freerdp_settings_set_bool(settings, FreeRDP_RdpSecurity, FALSE) ||
        !freerdp_settings_set_bool(settings, FreeRDP_NlaSecurity, FALSE)) {
        throw SetupError("cannot configure the client's session");
    }
    // The callbacks are installed before Initialize so that none of the logon events is missed.
    peer_->PostConnect = OnPostConnect;
    peer_->Activate = OnActivate;
    if (!peer_->Initialize(peer_)) throw SetupError("cannot start the client's session");
}

// The callback's result is whatever OpenChannels returns.
int RdpServer::OnPostConnect(rdp_freerdp_peer* peer) { return Of(peer).OpenChannels(); }

int RdpServer::OnActivate(rdp_freerdp_peer* peer) {
    Of(peer).activated_ = true;
    return TRUE;
}

bool RdpServer::OpenChannels() {
    // Data on a channel the client joined but the server never opened would drop the client.
    for (const Channel channel : Channels) {
        const char* name = ChannelName(channel);
        if (!WTSVirtualChannelManagerIsChannelJoined(channelManager_, name)) {
            refusal_ = std::string("the client did not offer channel ") + name +
                       ": its PalumoClientDriver plug-in is not loaded (xfreerdp needs "
                       "/vc:PalumoClientDriver; mstsc needs the plug-in registered)";
            return false;
        }
        // Taken by reference, so an opened handle lands in channels_ at once and the destructor
        // closes it even if a later channel fails.
        void*& handle = channels_[static_cast<int>(channel)];
        handle =
            WTSVirtualChannelOpen(channelManager_, WTS_CURRENT_SESSION, const_cast<LPSTR>(name));
        if (!handle) {
            refusal_ = std::string("cannot open channel ") + name;
            return false;
        }
    }
    return true;
}

bool RdpServer::Service(std::chrono::milliseconds timeout) {
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    // One slot is kept back for the channel manager's event handle, which is appended next.
    DWORD count = peer_->GetEventHandles(peer_, handles, MAXIMUM_WAIT_OBJECTS - 1);
    if (count == 0) return false;
    handles[count++] = WTSVirtualChannelManagerGetEventHandle(channelManager_);
    if (WaitForMultipleObjects(count, handles, FALSE, static_cast<DWORD>(timeout.count())) ==
        WAIT_FAILED) {
        return false;
    }
    // The second call also sends what WTSVirtualChannelWrite queued.
    return peer_->CheckFileDescriptor(peer_) &&
           WTSVirtualChannelManagerCheckFileDescriptor(channelManager_);
}

// The manager's check right after the write pushes the queued data out now instead of at the next
// Service. Either failure counts as the client having gone.
void RdpServer::Send(Channel channel, const std::string& text) {
    ULONG written = 0;
    if (!WTSVirtualChannelWrite(channels_[static_cast<int>(channel)],
                                const_cast<char*>(text.data()), static_cast<ULONG>(text.size()),
                                &written) ||
        !WTSVirtualChannelManagerCheckFileDescriptor(channelManager_)) {
        throw ConnectionLost(std::string("cannot send on ") + ChannelName(channel) +
                             ": the client has gone");
    }
}

// Returns a message already queued before waiting. lastRound is taken before Service, so once the
// deadline has passed there is exactly one more service round and read; a zero timeout reads,
// services without waiting, reads once more, then gives nothing.
std::optional<ChannelMessage> RdpServer::Receive(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (auto message = ReadMessage()) return message;
        const bool lastRound = Clock::now() >= deadline;
        if (!Service(std::chrono::milliseconds(Milliseconds(deadline))))
            throw ConnectionLost("the client disconnected");
        if (lastRound) return ReadMessage();
    }
}

std::optional<ChannelMessage> RdpServer::ReadMessage() {
    // Replies belong on the data channel; anything on the command channel is reported as well.
    for (const Channel channel : {Channel::Data, Channel::Command}) {
        void* handle = channels_[static_cast<int>(channel)];
        ULONG size = 0;
        // A read with no buffer only asks for the size of the next message; failure means nothing
        // is waiting on this channel.
        if (!WTSVirtualChannelRead(handle, 0, nullptr, 0, &size)) continue;
        // FreeRDP hands over whole messages; a buffer of at least one byte takes even an empty one.
        std::vector<char> buffer(std::max<ULONG>(size, 1));
        if (!WTSVirtualChannelRead(handle, 0, buffer.data(), static_cast<ULONG>(buffer.size()),
                                   &size)) {
            continue;
        }
        return ChannelMessage{channel, std::string(buffer.data(), size)};
    }
    return std::nullopt;
}

// If Close fails it returns at once, without the wait. FreeRDP's logging is silenced only for the
// wait and set back to its old level afterwards.
void RdpServer::EndSession() {
    // Deactivate All and a disconnect ultimatum: the client takes it as a logoff.
    if (!peer_->Close(peer_)) return;
    // The hang-up that follows is the expected end, not the transport error FreeRDP logs it as.
    wLog* root = WLog_GetRoot();
    const DWORD level = WLog_GetLogLevel(root);
    WLog_SetLogLevel(root, WLOG_OFF);
    const auto deadline = Clock::now() + HangUpWait;
    // Closing first would reset the connection under data the client may still be sending.
    while (Clock::now() < deadline && Service(std::chrono::milliseconds(Milliseconds(deadline)))) {
    }
    WLog_SetLogLevel(root, level);
}
