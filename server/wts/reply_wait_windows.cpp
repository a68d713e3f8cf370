/*
 * Reads one reply from a channel through the Windows API, whose read blocks for the timeout by
 * itself. A dynamic channel's chunk is read with its header in front and returned without it.
 * Timeouts and empty reads give nothing, and any other failure throws ConnectionLost.
 */
#include <vector>

#include "palumo/protocol.h"
#include "palumo/server/channel.h"
#include "reply_wait.h"

namespace palumo::server {

namespace {

// A static channel's chunk; a reply is never longer.
constexpr ULONG kChunkLength = PALUMO_REPLY_LIMIT;

// These errors count as no reply yet, not as a lost client.
bool TimedOut(DWORD error) {
    return error == WAIT_TIMEOUT || error == ERROR_SEM_TIMEOUT || error == ERROR_IO_INCOMPLETE ||
           error == ERROR_NO_DATA;
}

}  // namespace

// A dynamic channel's reads come behind a CHANNEL_PDU_HEADER.
std::optional<std::string> WaitForReply(HANDLE channel, ChannelKind kind, HANDLE ended,
                                        std::chrono::milliseconds timeout) {
    // A zero-millisecond wait only checks whether the disconnect event is already set.
    if (ended && WaitForSingleObject(ended, 0) == WAIT_OBJECT_0)
        throw ConnectionLost("the client disconnected");
    const ULONG header = kind == ChannelKind::Dynamic ? sizeof(CHANNEL_PDU_HEADER) : 0;
    std::vector<char> chunk(header + kChunkLength);
    ULONG read = 0;
    if (!WTSVirtualChannelRead(channel, static_cast<ULONG>(timeout.count()), chunk.data(),
                               static_cast<ULONG>(chunk.size()), &read)) {
        const DWORD error = GetLastError();
        if (TimedOut(error)) return std::nullopt;
        throw ConnectionLost("the client disconnected (error " + std::to_string(error) + ")");
    }
    if (read == 0) return std::nullopt;
    // A read shorter than the header holds no reply bytes behind it to return.
    if (read < header) throw ConnectionLost("the client sent a broken reply");
    return std::string(chunk.data() + header, read - header);
}

}  // namespace palumo::server
