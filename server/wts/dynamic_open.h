// Opening a dynamic virtual channel: the host asks the client to create it, and the client
// accepts when a plug-in of its listens on that name.
#pragma once

#include <chrono>

#include "palumo/server/wts_channel.h"
#include "wts_api.h"

namespace palumo::server {

// The open channel, or null when the client refused it, has no dynamic channels, or did not
// answer within the wait.
HANDLE OpenDynamicChannel(const WtsSession& session, const char* name,
                          std::chrono::milliseconds wait);

}  // namespace palumo::server
