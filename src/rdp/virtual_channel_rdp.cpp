#include "rdp/virtual_channel_rdp.h"

#include "command/command_text.h"
#include "log/log.h"
#include "platform/platform.h"
#include "rdp/load_order.h"

namespace palumo::plugin {

VirtualChannelRDP thePlugin __attribute__((init_priority(kPluginObjectInitPriority)));

VirtualChannelRDP::VirtualChannelRDP() {
    // Built while the library loads, where an exception would end the client's process.
    try {
        Log(std::string("VirtualChannelRDP (") + __DATE__ + __TIME__ + " R)");
    } catch (...) {
    }
}

VirtualChannelRDP::~VirtualChannelRDP() {
    connections_.clear();
    // The driver was stopped when the client's last connection terminated; one loaded only
    // through SimulationExecute is let go unstopped where the loader's lock is held.
    if (instrument && platform::kUnloadHoldsLoaderLock) instrument->ReleaseDriverUnderLoaderLock();
    instrument.reset();
    try {
        const std::size_t unreported = writes_.Count();
        if (unreported != 0)
            Log("! Unreported writes released at unload: " + std::to_string(unreported));
        Log("~VirtualChannelRDP");
    } catch (...) {
    }
}

std::string VirtualChannelRDP::ProcessRequest(const std::string& text) {
    const std::lock_guard<std::mutex> lock(requestMutex_);
    if (!instrument) instrument = std::make_unique<Instrument>();
    return FormatReply(instrument->Execute(text));
}

VirtualChannelRDP::ConnectionKey VirtualChannelRDP::NewConnectionKey() { return ++lastKey_; }

bool VirtualChannelRDP::AddConnection(ConnectionKey key, std::unique_ptr<ChannelClient> client) {
    auto connection = std::make_shared<ChannelConnection>(std::move(client), writes_);
    {
        // In place before the registration: a client may report events while it registers.
        const std::lock_guard<std::mutex> lock(connectionsMutex_);
        connections_[key] = connection;
    }
    if (connection->InitVirtualChannels()) return true;
    RemoveConnection(key);
    return false;
}

std::shared_ptr<ChannelConnection> VirtualChannelRDP::FindConnection(ConnectionKey key) {
    const std::lock_guard<std::mutex> lock(connectionsMutex_);
    const auto found = connections_.find(key);
    return found == connections_.end() ? nullptr : found->second;
}

bool VirtualChannelRDP::HasConnections() {
    const std::lock_guard<std::mutex> lock(connectionsMutex_);
    return !connections_.empty();
}

// The client unloads the plug-in after its last connection terminated: the driver is stopped
// then, on the client's thread, and not in the unload, which on Windows holds the loader lock.
void VirtualChannelRDP::StopInstrumentBeforeUnload() {
    if (!platform::kUnloadHoldsLoaderLock || HasConnections()) return;
    const std::lock_guard<std::mutex> lock(requestMutex_);
    instrument.reset();
}

void VirtualChannelRDP::OnDynamicPluginTerminated() { StopInstrumentBeforeUnload(); }

void VirtualChannelRDP::RemoveConnection(ConnectionKey key) {
    std::shared_ptr<ChannelConnection> removed;
    const std::lock_guard<std::mutex> lock(connectionsMutex_);
    const auto found = connections_.find(key);
    if (found == connections_.end()) return;
    // Destroyed once the lock is released.
    removed = std::move(found->second);
    connections_.erase(found);
}

void VirtualChannelRDP::OnInitEvent(ConnectionKey key, UINT event, LPVOID data, UINT dataLength) {
    Log("VirtualChannelInitEvent");
    if (data == nullptr) dataLength = 0;
    try {
        const std::shared_ptr<ChannelConnection> connection = FindConnection(key);
        if (connection == nullptr) return;
        connection->OnInitEvent(event, data, dataLength);
        // The client reports nothing more of this connection.
        if (event == CHANNEL_EVENT_TERMINATED) {
            RemoveConnection(key);
            StopInstrumentBeforeUnload();
        }
    } catch (...) {
        // Only lack of memory can end up here; the client's thread must not see it.
    }
}

void VirtualChannelRDP::OnOpenEvent(ConnectionKey key, DWORD openHandle, UINT event, LPVOID data,
                                    UINT32 dataLength, UINT32 dataFlags) {
    Log("VirtualChannelOpenEvent");
    if (data == nullptr) dataLength = 0;
    try {
        const std::shared_ptr<ChannelConnection> connection = FindConnection(key);
        if (connection != nullptr) {
            connection->OnOpenEvent(openHandle, event, data, dataLength, dataFlags);
        } else if (event == CHANNEL_EVENT_WRITE_COMPLETE ||
                   event == CHANNEL_EVENT_WRITE_CANCELLED) {
            // A write of a connection that ended: the client is done with its buffer.
            writes_.Release(data);
        }
    } catch (...) {
        // The request is dropped: no exception may reach the client's thread.
    }
}

}  // namespace palumo::plugin
