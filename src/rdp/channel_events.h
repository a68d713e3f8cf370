// The text that the bytes of a channel event make, and how the log shows them.
#pragma once

#include <string>

#include "channel_api.h"

namespace palumo::plugin {

// The bytes a client delivered, followed by two zero bytes.
std::string ChannelDataToText(const void* data, UINT32 length);

// The flags of a message that came in one chunk.
constexpr UINT32 kWholeMessage = CHANNEL_FLAG_FIRST | CHANNEL_FLAG_LAST;

// The log line of a chunk of channel data with the client's chunk flags.
std::string DataReceivedLine(const void* data, UINT32 length, UINT32 flags);

}  // namespace palumo::plugin
