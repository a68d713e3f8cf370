// FreeRDP's WTS API finds a session's channel manager by its session id alone, opens a dynamic
// channel only once the client's dynamic channel support has answered the host's capabilities,
// and hands the channel back before the client answered the creation: the wait for both is ours.
#include <thread>

#include "dynamic_open.h"

namespace palumo::server {

namespace {

using Clock = std::chrono::steady_clock;

// How often the channel's state is looked at while the client has not answered.
constexpr auto kAnswerPoll = std::chrono::milliseconds(10);

enum class Answer { Pending, Accepted, Refused };

bool SessionIdOf(HANDLE server, DWORD* id) {
    LPSTR buffer = nullptr;
    DWORD size = 0;
    if (!WTSQuerySessionInformationA(server, WTS_CURRENT_SESSION, WTSSessionId, &buffer, &size) ||
        buffer == nullptr)
        return false;
    const bool whole = size >= sizeof(ULONG);
    if (whole) *id = *reinterpret_cast<const ULONG*>(buffer);
    WTSFreeMemory(buffer);
    return whole;
}

Answer AnswerOf(HANDLE channel) {
    void* buffer = nullptr;
    DWORD size = 0;
    if (!WTSVirtualChannelQuery(channel, WTSVirtualChannelReady, &buffer, &size)) {
        WTSFreeMemory(buffer);
        return Answer::Refused;
    }
    const bool ready = buffer != nullptr && *static_cast<const BOOL*>(buffer);
    WTSFreeMemory(buffer);
    return ready ? Answer::Accepted : Answer::Pending;
}

// Waits a moment; false once the client has gone.
bool Pause(HANDLE ended) {
    if (ended == nullptr) {
        std::this_thread::sleep_for(kAnswerPoll);
        return true;
    }
    const auto milliseconds = static_cast<DWORD>(kAnswerPoll.count());
    return WaitForSingleObject(ended, milliseconds) != WAIT_OBJECT_0;
}

}  // namespace

HANDLE OpenDynamicChannel(const WtsSession& session, const char* name,
                          std::chrono::milliseconds wait) {
    DWORD id = 0;
    if (!SessionIdOf(static_cast<HANDLE>(session.server), &id)) return nullptr;
    const HANDLE ended = static_cast<HANDLE>(session.ended);
    const auto deadline = Clock::now() + wait;
    // The API takes the name as writable, though no implementation writes to it.
    HANDLE channel = nullptr;
    while (!(channel = WTSVirtualChannelOpenEx(id, const_cast<char*>(name),
                                               WTS_CHANNEL_OPTION_DYNAMIC))) {
        // Not ready: the client's dynamic channel support has not answered the host yet.
        if (GetLastError() != ERROR_NOT_READY || Clock::now() >= deadline || !Pause(ended))
            return nullptr;
    }
    for (;;) {
        const Answer answer = AnswerOf(channel);
        if (answer == Answer::Accepted) return channel;
        if (answer == Answer::Refused || Clock::now() >= deadline || !Pause(ended)) break;
    }
    WTSVirtualChannelClose(channel);
    return nullptr;
}

}  // namespace palumo::server
