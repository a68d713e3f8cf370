#include "palumo/rdp_host.h"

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
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

namespace palumo::rdp_host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPluginChannels[] = {server::kRequestChannelName, server::kReplyChannelName};
constexpr auto kHangUpWait = std::chrono::seconds(5);

DWORD Milliseconds(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<DWORD>(std::max<std::int64_t>(left.count(), 0));
}

void CheckReadable(const std::string& path, const char* what) {
    std::ifstream file(path);
    if (!file) {
        throw SetupError(std::string("cannot read the ") + what + " " + path + ": " +
                         std::strerror(errno));
    }
}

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
    return ntohs(address.ss_family == AF_INET6
                     ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                     : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

class PeerSession;

// The peer's context, with the way back to the session object for FreeRDP's callbacks.
struct HostContext {
    rdpContext base;
    PeerSession* session;
};

// After the logon, a thread of the session's own runs FreeRDP's side of it: the network, and
// sending what WTSVirtualChannelWrite queued from any other thread.
class PeerSession final : public RdpSession {
public:
    PeerSession(freerdp_peer* peer, const HostSettings& settings)
        : peer_(peer),
          wake_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          ended_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        peer_->ContextSize = sizeof(HostContext);
        if (!wake_ || !ended_ || !freerdp_peer_context_new(peer_)) {
            Release();
            throw SetupError("cannot set up the client's session");
        }
        reinterpret_cast<HostContext*>(peer_->context)->session = this;
        channelManager_ = WTSOpenServerA(reinterpret_cast<LPSTR>(peer_->context));
        if (!channelManager_ || channelManager_ == INVALID_HANDLE_VALUE) {
            channelManager_ = nullptr;
            Release();
            throw SetupError("cannot set up the virtual channel manager");
        }
        rdpSettings* peerSettings = peer_->settings;
        peer_->PostConnect = OnPostConnect;
        peer_->Activate = OnActivate;
        if (!freerdp_settings_set_string(peerSettings, FreeRDP_CertificateFile,
                                         settings.certificateFile.c_str()) ||
            !freerdp_settings_set_string(peerSettings, FreeRDP_PrivateKeyFile,
                                         settings.privateKeyFile.c_str()) ||
            !freerdp_settings_set_bool(peerSettings, FreeRDP_TlsSecurity, TRUE) ||
            !freerdp_settings_set_bool(peerSettings, FreeRDP_RdpSecurity, FALSE) ||
            !freerdp_settings_set_bool(peerSettings, FreeRDP_NlaSecurity, FALSE) ||
            !peer_->Initialize(peer_)) {
            Release();
            throw SetupError("cannot start the client's session");
        }
    }

    ~PeerSession() override {
        if (thread_.joinable()) Stop(Request::Drop);
        Release();
    }

    PeerSession(const PeerSession&) = delete;
    PeerSession& operator=(const PeerSession&) = delete;

    // Runs the logon on the caller's thread, then hands the session to its own thread.
    void LogOn(Clock::time_point deadline, const std::string& within) {
        while (!activated_) {
            if (!Service(Milliseconds(deadline))) {
                throw SetupError(refusal_.empty()
                                     ? "the client hung up during its logon (TLS refused? see "
                                       "FreeRDP's messages above)"
                                     : refusal_);
            }
            if (!activated_ && Clock::now() >= deadline)
                throw SetupError("the client connected but did not complete its logon" + within);
        }
        thread_ = std::thread([this] { Serve(); });
    }

    server::WtsSession Channels() const override {
        return {channelManager_, WTS_CURRENT_SESSION, ended_};
    }

    void End() override { Stop(Request::End); }
    void Drop() override { Stop(Request::Drop); }

private:
    enum class Request { None, End, Drop };

    static PeerSession& Of(freerdp_peer* peer) {
        return *reinterpret_cast<HostContext*>(peer->context)->session;
    }

    static BOOL OnPostConnect(freerdp_peer* peer) { return Of(peer).CheckChannels(); }

    static BOOL OnActivate(freerdp_peer* peer) {
        Of(peer).activated_ = true;
        return TRUE;
    }

    bool CheckChannels() {
        for (const char* name : kPluginChannels) {
            if (!WTSVirtualChannelManagerIsChannelJoined(channelManager_, name)) {
                refusal_ = std::string("the client did not offer channel ") + name +
                           ": its PalumoClientDriver plug-in is not loaded (xfreerdp needs "
                           "/vc:PalumoClientDriver; mstsc needs the plug-in registered)";
                return false;
            }
        }
        return true;
    }

    // Waits up to the timeout for network or channel activity, or a request from another thread,
    // and handles it; false once the client is gone.
    bool Service(DWORD timeout) {
        HANDLE handles[MAXIMUM_WAIT_OBJECTS];
        DWORD count = peer_->GetEventHandles(peer_, handles, MAXIMUM_WAIT_OBJECTS - 2);
        if (count == 0) return false;
        handles[count++] = WTSVirtualChannelManagerGetEventHandle(channelManager_);
        handles[count++] = wake_;
        if (WaitForMultipleObjects(count, handles, FALSE, timeout) == WAIT_FAILED) return false;
        // The second call also sends what WTSVirtualChannelWrite queued.
        return peer_->CheckFileDescriptor(peer_) &&
               WTSVirtualChannelManagerCheckFileDescriptor(channelManager_);
    }

    void Serve() {
        for (;;) {
            const Request request = request_.load();
            if (request == Request::End) {
                LogOff();
                break;
            }
            if (request == Request::Drop) {
                peer_->Disconnect(peer_);
                break;
            }
            if (!Service(INFINITE)) break;
        }
        SetEvent(ended_);
    }

    void LogOff() {
        // Deactivate All and a disconnect ultimatum: the client takes it as a logoff.
        if (!peer_->Close(peer_)) return;
        // The hang-up that follows is the expected end, not the transport error FreeRDP logs it
        // as.
        wLog* root = WLog_GetRoot();
        const DWORD level = WLog_GetLogLevel(root);
        WLog_SetLogLevel(root, WLOG_OFF);
        const auto deadline = Clock::now() + kHangUpWait;
        // Closing first would reset the connection under data the client may still be sending.
        while (Clock::now() < deadline && Service(Milliseconds(deadline))) {
        }
        WLog_SetLogLevel(root, level);
    }

    void Stop(Request request) {
        if (!thread_.joinable()) return;
        request_ = request;
        SetEvent(wake_);
        thread_.join();
    }

    void Release() {
        if (channelManager_) WTSCloseServer(channelManager_);
        if (peer_->context) {
            peer_->Disconnect(peer_);
            freerdp_peer_context_free(peer_);
        }
        freerdp_peer_free(peer_);
        if (wake_) CloseHandle(wake_);
        if (ended_) CloseHandle(ended_);
    }

    freerdp_peer* peer_;
    HANDLE wake_;  // set once, to stop: WinPR has no auto-reset events
    HANDLE ended_;
    HANDLE channelManager_ = nullptr;
    bool activated_ = false;
    std::string refusal_;  // why the host turned the client away during its logon
    std::atomic<Request> request_{Request::None};
    std::thread thread_;
};

// Where the listener's callback leaves the client it accepted.
struct Arrival {
    freerdp_peer* peer = nullptr;
};

BOOL OnPeerAccepted(freerdp_listener* listener, freerdp_peer* peer) {
    auto* arrival = static_cast<Arrival*>(listener->param1);
    if (arrival->peer) return FALSE;
    arrival->peer = peer;
    return TRUE;
}

}  // namespace

RdpHost::RdpHost(const HostSettings& settings) : settings_(settings) {
    CheckReadable(settings_.certificateFile, "TLS certificate");
    CheckReadable(settings_.privateKeyFile, "TLS private key");
    WTSRegisterWtsApiFunctionTable(FreeRDP_InitWtsApi());
    winpr_InitializeSSL(WINPR_SSL_INIT_DEFAULT);
    listener_ = freerdp_listener_new();
    if (!listener_) throw SetupError("cannot create an RDP listener (out of memory?)");
    listener_->PeerAccepted = OnPeerAccepted;
    const std::string where = settings_.bindAddress + ":" + std::to_string(settings_.port);
    if (!listener_->Open(listener_, settings_.bindAddress.c_str(), settings_.port)) {
        freerdp_listener_free(listener_);
        throw SetupError("cannot listen on " + where + " (port in use, or not an address here?)");
    }
    port_ = BoundPort(listener_);
}

RdpHost::~RdpHost() {
    listener_->Close(listener_);
    freerdp_listener_free(listener_);
}

std::unique_ptr<RdpSession> RdpHost::Accept(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const std::string within =
        " within " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) + " s";
    Arrival arrival;
    listener_->param1 = &arrival;
    while (!arrival.peer) {
        if (Clock::now() >= deadline) throw SetupError("no RDP client connected" + within);
        HANDLE handles[MAXIMUM_WAIT_OBJECTS];
        const DWORD count = listener_->GetEventHandles(listener_, handles, MAXIMUM_WAIT_OBJECTS);
        if (count == 0 ||
            WaitForMultipleObjects(count, handles, FALSE, Milliseconds(deadline)) == WAIT_FAILED) {
            throw SetupError("waiting for a client failed");
        }
        if (!listener_->CheckFileDescriptor(listener_))
            throw SetupError("accepting a client failed");
    }
    listener_->param1 = nullptr;
    auto session = std::make_unique<PeerSession>(arrival.peer, settings_);
    session->LogOn(deadline, within);
    return session;
}

}  // namespace palumo::rdp_host
