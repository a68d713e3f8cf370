// What every entry point of a Remote Desktop client does: log its name, refuse a table that lacks
// a function the plug-in calls, and register a connection's channels. Nothing escapes to a client
// that is not C++.
#pragma once

#include <memory>

#include "log/log.h"
#include "rdp/channel_client.h"
#include "rdp/virtual_channel_rdp.h"

namespace palumo::plugin {

// makeClient returns the client bound to the table, or null when the table is incomplete.
template <typename MakeClient>
BOOL EnterChannelClient(const char* entryName, VirtualChannelRDP::ConnectionKey key,
                        MakeClient makeClient) {
    try {
        Log(entryName);
        Log("Init");
        std::unique_ptr<ChannelClient> client = makeClient();
        if (client == nullptr) {
            Log("! Channel functions missing");
            return FALSE;
        }
        return thePlugin.AddConnection(key, std::move(client)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

}  // namespace palumo::plugin
