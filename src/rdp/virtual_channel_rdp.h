// The one process-wide plug-in object: it lives from library load to unload, owns the Instrument
// that every request, from any connection's channels or from SimulationExecute, is run with, and
// finds the connection each of the client's events belongs to.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "channel_api.h"
#include "command/instrument.h"
#include "rdp/channel_connection.h"
#include "rdp/write_buffers.h"

namespace palumo::plugin {

class VirtualChannelRDP {
public:
    // Names a connection in the client's events.
    using ConnectionKey = std::uintptr_t;
    // The connection of the process-wide channel functions, whose events carry no connection.
    static constexpr ConnectionKey kProcessConnection = 0;

    VirtualChannelRDP();
    ~VirtualChannelRDP();
    VirtualChannelRDP(const VirtualChannelRDP&) = delete;
    VirtualChannelRDP& operator=(const VirtualChannelRDP&) = delete;

    // Runs one command text and returns the reply text. Requests from any thread and any
    // connection run one at a time: they share one Instrument and its driver.
    std::string ProcessRequest(const std::string& text);

    // A key no connection of this process has had.
    ConnectionKey NewConnectionKey();
    // Makes a connection under key (replacing one there) and registers its channels with the
    // client; false, and no connection under key, when the client refused.
    bool AddConnection(ConnectionKey key, std::unique_ptr<ChannelClient> client);

    // The client's events, for the connection under key. An event for a connection that is gone
    // (it terminated, or its registration failed) is only logged.
    void OnInitEvent(ConnectionKey key, UINT event, LPVOID data, UINT dataLength);
    void OnOpenEvent(ConnectionKey key, DWORD openHandle, UINT event, LPVOID data,
                     UINT32 dataLength, UINT32 dataFlags);

    // A client's dynamic channel plug-in object ended, right before the client unloads the
    // library: where the unload holds the loader lock and no static connection is left, the
    // driver is stopped now.
    void OnDynamicPluginTerminated();

private:
    std::shared_ptr<ChannelConnection> FindConnection(ConnectionKey key);
    void RemoveConnection(ConnectionKey key);
    bool HasConnections();
    // Where the unload holds the loader lock and no connection is left, stops and releases the
    // driver now; a later request starts without one.
    void StopInstrumentBeforeUnload();

    std::mutex requestMutex_;
    std::unique_ptr<Instrument> instrument;

    // Before the connections, which write into it: it outlives them.
    WriteBuffers writes_;

    // An event's handler holds its connection, so a connection removed meanwhile lives until
    // the handler is done.
    std::mutex connectionsMutex_;
    std::map<ConnectionKey, std::shared_ptr<ChannelConnection>> connections_;
    std::atomic<ConnectionKey> lastKey_{kProcessConnection};
};

extern VirtualChannelRDP thePlugin;

}  // namespace palumo::plugin
