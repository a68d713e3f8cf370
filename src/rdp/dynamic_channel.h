// The plug-in's side of its dynamic virtual channel, whatever interface the client offers it
// through: the client delivers each message whole, and each reply is one message back on the same
// channel.
#pragma once

#include <cstddef>

#include "rdp/request_exchange.h"

namespace palumo::plugin {

// The channel the plug-in listens for.
extern const char kDynamicChannelName[];
// The name the plug-in registers itself under with a client that asks for one.
extern const char kDynamicPluginName[];

// Logs the listener the plug-in sets up when a client initialises it.
void LogDynamicChannelListener();

// One whole message from the server: run as a request, or refused when it is longer than a
// request may be, and answered through write.
void OnDynamicChannelMessage(const void* data, std::size_t length, const ReplyWriter& write);

}  // namespace palumo::plugin
