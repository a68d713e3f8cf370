// wtsapi32.dll's channel functions for tests, with the Remote Desktop client in this very process:
// Wine's wtsapi32 has no Remote Desktop server behind them. The first channel opened of each kind,
// static or dynamic (WTS_CHANNEL_OPTION_DYNAMIC), connects a client session of that kind that
// hosts the plug-in; it lasts while a channel of it stays open.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "client_session.h"
#include "fake_wts_control.h"
#include "wts_api.h"

namespace {

// What a server's read or write gets once the client has gone, as from a pipe whose other end
// has closed.
const DWORD kClientGone = ERROR_BROKEN_PIPE;

struct OpenChannel {
    std::string name;
    std::shared_ptr<ClientSession> session;
};

enum class Kind { Static, Dynamic };

std::mutex sessionMutex;
// The session of each kind's open channels; none while no channel of the kind is open.
std::weak_ptr<ClientSession> currentSessions[2];

std::string PluginPath() {
    const DWORD size = GetEnvironmentVariableA(kFakeWtsPluginVariable, nullptr, 0);
    if (size == 0) return std::string();
    std::string path(size, '\0');
    path.resize(GetEnvironmentVariableA(kFakeWtsPluginVariable, &path[0], size));
    return path;
}

// The session of the kind's open channels, or a new one; null, with the reason on standard error
// and the last error set, when the plug-in cannot be hosted.
std::shared_ptr<ClientSession> Session(Kind kind) {
    const std::lock_guard<std::mutex> lock(sessionMutex);
    std::weak_ptr<ClientSession>& current = currentSessions[static_cast<int>(kind)];
    if (std::shared_ptr<ClientSession> session = current.lock()) return session;
    const std::string path = PluginPath();
    if (path.empty()) {
        std::fprintf(stderr, "fake wtsapi32: %s names no plug-in\n", kFakeWtsPluginVariable);
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return nullptr;
    }
    try {
        auto session = std::make_shared<ClientSession>(
            kind == Kind::Static ? MakeStaticClient(path) : MakeDynamicClient(path));
        current = session;
        return session;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fake wtsapi32: %s\n", error.what());
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
}

OpenChannel& ChannelOf(HANDLE channel) { return *static_cast<OpenChannel*>(channel); }

WINBOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

HANDLE Open(DWORD sessionId, LPSTR name, Kind kind) {
    // Only the session the application runs in has a client here.
    if (sessionId != WTS_CURRENT_SESSION || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<ClientSession> session = Session(kind);
    if (!session) return nullptr;
    if (session->HungUp()) {
        SetLastError(kClientGone);
        return nullptr;
    }
    // A static channel exists only when the client's plug-in registered it, a dynamic one when it
    // listens on the name.
    if (!session->Open(name)) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    return new OpenChannel{name, std::move(session)};
}

}  // namespace

// In C linkage, as wtsapi32.h declares them: a signature that differs from the header's fails to
// compile.
extern "C" {

HANDLE WINAPI WTSVirtualChannelOpen(HANDLE server, DWORD sessionId, LPSTR name) {
    // Only the server the application runs on has a client here.
    if (server != WTS_CURRENT_SERVER_HANDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Open(sessionId, name, Kind::Static);
}

HANDLE WINAPI WTSVirtualChannelOpenEx(DWORD sessionId, LPSTR name, DWORD flags) {
    return Open(sessionId, name,
                (flags & WTS_CHANNEL_OPTION_DYNAMIC) != 0 ? Kind::Dynamic : Kind::Static);
}

WINBOOL WINAPI WTSVirtualChannelClose(HANDLE channel) {
    if (!channel) return Fail(ERROR_INVALID_HANDLE);
    // The session ends with its last channel.
    delete &ChannelOf(channel);
    return TRUE;
}

WINBOOL WINAPI WTSVirtualChannelWrite(HANDLE channel, PCHAR buffer, ULONG length, PULONG written) {
    OpenChannel& open = ChannelOf(channel);
    if (!open.session->Deliver(open.name, std::string(buffer, length))) return Fail(kClientGone);
    *written = length;
    return TRUE;
}

WINBOOL WINAPI WTSVirtualChannelRead(HANDLE channel, ULONG timeoutMs, PCHAR buffer,
                                     ULONG bufferSize, PULONG read) {
    OpenChannel& open = ChannelOf(channel);
    std::string reply;
    const ClientSession::Outcome outcome =
        open.session->Read(open.name, std::chrono::milliseconds(timeoutMs), bufferSize, &reply);
    if (outcome == ClientSession::Outcome::HungUp) return Fail(kClientGone);
    if (outcome == ClientSession::Outcome::TooLong) return Fail(ERROR_INSUFFICIENT_BUFFER);
    // Nothing within the timeout is a success that read nothing, one of the answers Windows gives.
    std::memcpy(buffer, reply.data(), reply.size());
    *read = static_cast<ULONG>(reply.size());
    return TRUE;
}

void WINAPI FakeWtsHangUp() {
    std::shared_ptr<ClientSession> sessions[2];
    {
        const std::lock_guard<std::mutex> lock(sessionMutex);
        for (int kind = 0; kind < 2; ++kind) sessions[kind] = currentSessions[kind].lock();
    }
    for (const auto& session : sessions) {
        if (session) session->HangUp();
    }
}

}  // extern "C"
