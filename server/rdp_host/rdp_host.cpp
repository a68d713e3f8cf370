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
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace palumo::rdp_host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPluginChannels[] = {server::kRequestChannelName, server::kReplyChannelName};
// The static channel that carries every dynamic one.
constexpr char kDynamicChannelsCarrier[] = "drdynvc";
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

// While a session logs its client off, the hang-up that follows is the expected end, not the
// transport error FreeRDP logs it as. FreeRDP's log level is the process's: sessions that log off
// at the same time share one silence, and the last one restores the level.
class QuietLog {
public:
    QuietLog() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (quiet_++ == 0) {
            level_ = WLog_GetLogLevel(WLog_GetRoot());
            WLog_SetLogLevel(WLog_GetRoot(), WLOG_OFF);
        }
    }
    ~QuietLog() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (--quiet_ == 0) WLog_SetLogLevel(WLog_GetRoot(), level_);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    static inline std::mutex mutex_;
    static inline int quiet_ = 0;
    static inline DWORD level_ = WLOG_INFO;
};

// An event shared by the host and the sessions that set it, which may outlive the host.
using Event = std::shared_ptr<void>;

Event NewEvent() {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!event) throw SetupError("cannot create an event (out of memory?)");
    return Event(event, CloseHandle);
}

class PeerSession;

// The peer's context, with the way back to the session object for FreeRDP's callbacks.
struct HostContext {
    rdpContext base;
    PeerSession* session;
};

// From the client's arrival on, a thread of the session's own runs FreeRDP's side of it: the logon
// (whose TLS handshake FreeRDP runs to its end, blocking), then the network, and sending what
// WTSVirtualChannelWrite queued from any other thread.
class PeerSession final : public RdpSession {
public:
    enum class Stage { LoggingOn, LoggedOn, Failed };

    // Starts the logon; changed is set at each change of stage.
    PeerSession(freerdp_peer* peer, const HostSettings& settings, Event changed)
        : peer_(peer),
          pluginChannels_(settings.pluginChannels),
          changed_(std::move(changed)),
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
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            Release();
            throw SetupError("cannot start a thread for the client's session");
        }
    }

    ~PeerSession() override {
        // A logon may be stuck in FreeRDP's TLS handshake, which only the socket's end stops.
        if (!handedOver_) shutdown(peer_->sockfd, SHUT_RDWR);
        Stop(Request::Drop);
        Release();
    }

    PeerSession(const PeerSession&) = delete;
    PeerSession& operator=(const PeerSession&) = delete;

    Clock::time_point arrived() const { return arrived_; }
    Stage stage() const { return stage_; }
    // Why the logon failed, once it did.
    std::string Failure() const {
        return refusal_.empty() ? "the client hung up during its logon (TLS refused? see "
                                  "FreeRDP's messages above)"
                                : refusal_;
    }
    // The session is the application's from now on.
    void HandOver() { handedOver_ = true; }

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

    static BOOL OnPostConnect(freerdp_peer* peer) {
        PeerSession& session = Of(peer);
        switch (session.pluginChannels_) {
            case server::ChannelKind::Static:
                return session.CheckChannels();
            case server::ChannelKind::Dynamic:
                return session.CheckDynamicChannels();
            case server::ChannelKind::DynamicThenStatic:
                return session.CheckDynamicChannels() || session.CheckChannels();
        }
        return FALSE;
    }

    static BOOL OnActivate(freerdp_peer* peer) {
        Of(peer).activated_ = true;
        return TRUE;
    }

    void Run() {
        while (!activated_) {
            if (request_ != Request::None || !Service(INFINITE)) {
                Reach(Stage::Failed);
                SetEvent(ended_);
                return;
            }
        }
        Reach(Stage::LoggedOn);
        Serve();
    }

    void Reach(Stage stage) {
        stage_ = stage;
        SetEvent(changed_.get());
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

    bool CheckDynamicChannels() {
        if (WTSVirtualChannelManagerIsChannelJoined(channelManager_, kDynamicChannelsCarrier))
            return true;
        refusal_ = std::string("the client did not offer channel ") + kDynamicChannelsCarrier +
                   ": it has no dynamic channels (xfreerdp needs /dvc:PalumoClientDriver)";
        return false;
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
        const QuietLog quiet;
        const auto deadline = Clock::now() + kHangUpWait;
        // Closing first would reset the connection under data the client may still be sending.
        while (Clock::now() < deadline && Service(Milliseconds(deadline))) {
        }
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
    const server::ChannelKind pluginChannels_;
    const Clock::time_point arrived_ = Clock::now();
    Event changed_;
    HANDLE wake_;  // set once, to stop: WinPR has no auto-reset events
    HANDLE ended_;
    HANDLE channelManager_ = nullptr;
    bool activated_ = false;
    std::string refusal_;  // why the host turned the client away during its logon
    std::atomic<Stage> stage_{Stage::LoggingOn};  // refusal_ is written before it changes
    bool handedOver_ = false;
    std::atomic<Request> request_{Request::None};
    std::thread thread_;
};

}  // namespace

// The clients that have connected and are being logged on, oldest first, each on its own thread;
// the event they set when one's logon ends, and why the last one that could not even begin was
// dropped. Only the thread in Accept changes it.
struct Lobby {
    const HostSettings* settings;
    Event changed;
    std::deque<std::unique_ptr<PeerSession>> waiting;
    std::string dropped;
};

namespace {

BOOL OnPeerAccepted(freerdp_listener* listener, freerdp_peer* peer) {
    auto& lobby = *static_cast<Lobby*>(listener->param1);
    // Refused: FreeRDP closes the connection and frees the peer.
    if (lobby.waiting.size() >= RdpHost::kMaxLoggingOn) return FALSE;
    try {
        auto session = std::make_unique<PeerSession>(peer, *lobby.settings, lobby.changed);
        lobby.waiting.push_back(std::move(session));
    } catch (const std::exception& error) {
        // The session freed the peer already, so it must not be refused to FreeRDP.
        lobby.dropped = error.what();
    }
    return TRUE;
}

std::string Within(std::chrono::milliseconds time) {
    return " within " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time).count()) + " s";
}

// Waits until a client connects or a logon ends, or until the time given; takes the clients
// that connected in.
void WaitForArrivals(freerdp_listener* listener, const Lobby& lobby, Clock::time_point until) {
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    DWORD count = listener->GetEventHandles(listener, handles, MAXIMUM_WAIT_OBJECTS - 1);
    if (count == 0) throw SetupError("waiting for a client failed");
    handles[count++] = lobby.changed.get();
    if (WaitForMultipleObjects(count, handles, FALSE, Milliseconds(until)) == WAIT_FAILED)
        throw SetupError("waiting for a client failed");
    if (!listener->CheckFileDescriptor(listener)) throw SetupError("accepting a client failed");
}

}  // namespace

RdpHost::RdpHost(const HostSettings& settings, std::chrono::milliseconds logOnLimit)
    : settings_(settings), logOnLimit_(logOnLimit), lobby_(std::make_unique<Lobby>()) {
    lobby_->settings = &settings_;
    CheckReadable(settings_.certificateFile, "TLS certificate");
    CheckReadable(settings_.privateKeyFile, "TLS private key");
    WTSRegisterWtsApiFunctionTable(FreeRDP_InitWtsApi());
    winpr_InitializeSSL(WINPR_SSL_INIT_DEFAULT);
    lobby_->changed = NewEvent();
    listener_ = freerdp_listener_new();
    if (!listener_) throw SetupError("cannot create an RDP listener (out of memory?)");
    listener_->PeerAccepted = OnPeerAccepted;
    listener_->param1 = lobby_.get();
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
    auto& waiting = lobby_->waiting;
    for (;;) {
        // Set again by any logon that ends from here on.
        ResetEvent(lobby_->changed.get());
        if (!lobby_->dropped.empty()) throw SetupError(std::exchange(lobby_->dropped, {}));
        const auto ended = std::find_if(waiting.begin(), waiting.end(), [](const auto& peer) {
            return peer->stage() != PeerSession::Stage::LoggingOn;
        });
        if (ended != waiting.end()) {
            std::unique_ptr<PeerSession> session = std::move(*ended);
            waiting.erase(ended);
            if (session->stage() == PeerSession::Stage::Failed)
                throw SetupError(session->Failure());
            session->HandOver();
            return session;
        }
        const auto now = Clock::now();
        const auto overdue = std::find_if(waiting.begin(), waiting.end(), [&](const auto& peer) {
            return now >= peer->arrived() + logOnLimit_;
        });
        if (overdue != waiting.end()) {
            waiting.erase(overdue);
            throw SetupError("the client connected but did not complete its logon" +
                             Within(logOnLimit_));
        }
        if (now >= deadline) {
            throw SetupError(waiting.empty()
                                 ? "no RDP client connected" + Within(timeout)
                                 : "the client connected but did not complete its logon" +
                                       Within(timeout));
        }
        auto until = deadline;
        for (const auto& peer : waiting) until = std::min(until, peer->arrived() + logOnLimit_);
        WaitForArrivals(listener_, *lobby_, until);
    }
}

}  // namespace palumo::rdp_host
