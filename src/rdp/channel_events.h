// The text that the bytes of a channel event make.
#pragma once

#include <string>

#include "channel_api.h"

namespace palumo::plugin {

// The bytes a client delivered, followed by two zero bytes.
std::string ChannelDataToText(const void* data, UINT32 length);

}  // namespace palumo::plugin
