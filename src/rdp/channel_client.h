// What a connection needs of the Remote Desktop client: the channel functions the plug-in calls,
// bound to the way this client hands them over (one table for the process, or one per connection).
#pragma once

#include "channel_api.h"

namespace palumo::plugin {

class ChannelClient {
public:
    virtual ~ChannelClient() = default;

    // Registers the channels; the client reports the connection's events to this connection.
    virtual UINT Init(CHANNEL_DEF* channels, INT channelCount) = 0;
    // The client leaves openHandle alone when it refuses.
    virtual UINT Open(DWORD* openHandle, const char* channelName) = 0;
    // The client reads data until it reports the write finished with userData.
    virtual UINT Write(DWORD openHandle, void* data, ULONG length, void* userData) = 0;
};

}  // namespace palumo::plugin
