#include <cstdlib>
#include <vector>

#include "palumo/server/channel.h"
#include "reply_wait.h"

namespace palumo::server {

namespace {

// The event FreeRDP sets while the channel holds a message.
HANDLE MessageEvent(HANDLE channel) {
    void* buffer = nullptr;
    DWORD size = 0;
    if (!WTSVirtualChannelQuery(channel, WTSVirtualEventHandle, &buffer, &size) || !buffer)
        throw ConnectionLost("cannot wait on the reply channel");
    HANDLE event = *static_cast<HANDLE*>(buffer);
    WTSFreeMemory(buffer);
    return event;
}

std::optional<std::string> ReadWaiting(HANDLE channel) {
    ULONG size = 0;
    if (!WTSVirtualChannelRead(channel, 0, nullptr, 0, &size)) return std::nullopt;
    // FreeRDP hands over whole messages; a buffer of at least one byte takes even an empty one.
    std::vector<char> message(size > 0 ? size : 1);
    if (!WTSVirtualChannelRead(channel, 0, message.data(), static_cast<ULONG>(message.size()),
                               &size)) {
        return std::nullopt;
    }
    return std::string(message.data(), size);
}

}  // namespace

// FreeRDP hands over the messages of both kinds of channel alike.
std::optional<std::string> WaitForReply(HANDLE channel, ChannelKind, HANDLE ended,
                                        std::chrono::milliseconds timeout) {
    if (auto reply = ReadWaiting(channel)) return reply;
    HANDLE events[] = {MessageEvent(channel), ended};
    const DWORD count = ended ? 2 : 1;
    const DWORD woken =
        WaitForMultipleObjects(count, events, FALSE, static_cast<DWORD>(timeout.count()));
    if (woken == WAIT_OBJECT_0 + 1) throw ConnectionLost("the client disconnected");
    if (woken == WAIT_FAILED) throw ConnectionLost("waiting for a reply failed");
    return ReadWaiting(channel);
}

}  // namespace palumo::server
