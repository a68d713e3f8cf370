#include <vector>

#include "palumo/protocol.h"
#include "palumo/server/channel.h"
#include "reply_wait.h"

namespace palumo::server {

namespace {

// A static channel's chunk; a reply is never longer.
constexpr ULONG kChunkLength = PALUMO_REPLY_LIMIT;

bool TimedOut(DWORD error) {
    return error == WAIT_TIMEOUT || error == ERROR_SEM_TIMEOUT || error == ERROR_IO_INCOMPLETE ||
           error == ERROR_NO_DATA;
}

}  // namespace

std::optional<std::string> WaitForReply(HANDLE channel, HANDLE ended,
                                        std::chrono::milliseconds timeout) {
    if (ended && WaitForSingleObject(ended, 0) == WAIT_OBJECT_0)
        throw ConnectionLost("the client disconnected");
    std::vector<char> chunk(kChunkLength);
    ULONG read = 0;
    if (!WTSVirtualChannelRead(channel, static_cast<ULONG>(timeout.count()), chunk.data(),
                               kChunkLength, &read)) {
        const DWORD error = GetLastError();
        if (TimedOut(error)) return std::nullopt;
        throw ConnectionLost("the client disconnected (error " + std::to_string(error) + ")");
    }
    if (read == 0) return std::nullopt;
    return std::string(chunk.data(), read);
}

}  // namespace palumo::server
