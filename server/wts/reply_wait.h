// Waiting for the next reply on an open channel: WTSVirtualChannelRead waits by itself on Windows,
// while FreeRDP's returns at once and the channel's event must be waited on.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "palumo/server/wts_channel.h"
#include "wts_api.h"

namespace palumo::server {

// The next reply on a channel of that kind (a reply is never longer than one chunk), or nothing
// within the timeout. Throws ConnectionLost.
std::optional<std::string> WaitForReply(HANDLE channel, ChannelKind kind, HANDLE ended,
                                        std::chrono::milliseconds timeout);

}  // namespace palumo::server
