// FreeRDP's kind: DVCPluginEntry gets a registration table, the plug-in object a channel manager,
// each channel a table whose Write copies the bytes.
#include <stdexcept>

#include "dvc_api.h"
#include "fake_dvc_client.h"
#include "plugin_library.h"

namespace {

// FreeRDP's error for a write on a channel that is gone.
constexpr UINT kWriteRefused = 5;

// Each opened channel is allocated on the heap, so its table keeps its address while channels_
// grows.
struct Channel {
    IWTSVirtualChannel table;  // first: the plug-in calls back with its address
    IWTSVirtualChannelCallback* callbacks = nullptr;
    std::vector<std::string> writes;
    bool refuseWrites = false;
    // This is set once OnClose has been sent, so a repeated Disconnect never closes a channel
    // twice.
    bool closed = false;
};

struct Listener {
    std::string name;
    IWTSListenerCallback* callback;
};

class FreeRdpDvcClient final : public FakeDvcClient {
public:
    explicit FreeRdpDvcClient(const std::string& path) : library_(path) {
        entry_ =
            reinterpret_cast<UINT (*)(IDRDYNVC_ENTRY_POINTS*)>(library_.Find("DVCPluginEntry"));
        if (entry_ == nullptr) throw std::runtime_error("no DVCPluginEntry in " + path);
        // Each table is the first member of a struct that also holds this client, so the static
        // callbacks can cast the table pointer back and reach the client.
        entryPoints_.table.RegisterPlugin = &RegisterPlugin;
        entryPoints_.client = this;
        manager_.table.CreateListener = &CreateListener;
        manager_.client = this;
    }

    ~FreeRdpDvcClient() override { Disconnect(); }

    bool Load() override {
        // DVCPluginEntry must call RegisterPlugin while it runs. A success code with no plugin_
        // registered still fails Load.
        if (entry_(&entryPoints_.table) != CHANNEL_RC_OK || plugin_ == nullptr) return false;
        // Initialize hands over the manager table, and the plug-in's CreateListener calls on it
        // land in listeners_.
        return plugin_->Initialize(plugin_, &manager_.table) == CHANNEL_RC_OK;
    }

    std::vector<std::string> Listeners() const override {
        std::vector<std::string> names;
        for (const Listener& listener : listeners_) names.push_back(listener.name);
        return names;
    }

    // Only the first listener with the name is tried. A refusal returns false and leaves *index
    // unset.
    bool Open(const std::string& name, std::size_t* index) override {
        for (const Listener& listener : listeners_) {
            if (listener.name != name) continue;
            auto channel = std::make_unique<Channel>();
            // Write is set before the plug-in sees the channel, so the plug-in can write as soon
            // as it accepts.
            channel->table.Write = &Write;
            BOOL accept = FALSE;
            if (listener.callback->OnNewChannelConnection(listener.callback, &channel->table,
                                                          nullptr, &accept,
                                                          &channel->callbacks) != CHANNEL_RC_OK ||
                !accept)
                return false;
            // OnOpen is sent once the channel is accepted and before it is recorded, which the COM
            // client never does.
            channel->callbacks->OnOpen(channel->callbacks);
            *index = channels_.size();
            channels_.push_back(std::move(channel));
            return true;
        }
        return false;
    }

    void Deliver(std::size_t index, const std::string& message) override {
        Channel& channel = *channels_.at(index);
        // As FreeRDP hands it over: the stream's read position at the message's first byte.
        std::string packet = "header" + message;
        // The stream spans the whole packet, but its position starts at byte 6, just after the
        // six-byte "header" prefix. For example, "Hello|" makes a 12-byte packet read from offset
        // 6, so a plug-in reading from the buffer's start would see the prefix.
        wStream stream{reinterpret_cast<BYTE*>(&packet[0]), reinterpret_cast<BYTE*>(&packet[6]),
                       packet.size(), packet.size()};
        channel.callbacks->OnDataReceived(channel.callbacks, &stream);
    }

    const std::vector<std::string>& Writes(std::size_t index) const override {
        return channels_.at(index)->writes;
    }

    void RefuseWrites(std::size_t index) override { channels_.at(index)->refuseWrites = true; }

    std::string RefusalLogged() const override { return "error " + std::to_string(kWriteRefused); }

    // Terminated reaches the plug-in before any OnClose, and no Release follows it. The listeners
    // are then forgotten, so a later Open finds none, and a second call does nothing.
    void Disconnect() override {
        if (plugin_ != nullptr) plugin_->Terminated(plugin_);
        plugin_ = nullptr;
        for (auto& channel : channels_) {
            if (!channel->closed) channel->callbacks->OnClose(channel->callbacks);
            channel->closed = true;
        }
        listeners_.clear();
    }

private:
    struct EntryPoints {
        IDRDYNVC_ENTRY_POINTS table;
        FreeRdpDvcClient* client;
    };
    struct Manager {
        IWTSVirtualChannelManager table;
        FreeRdpDvcClient* client;
    };

    static UINT RegisterPlugin(IDRDYNVC_ENTRY_POINTS* entryPoints, const char*,
                               IWTSPlugin* plugin) {
        // Keeps the plug-in that registered last; the name argument is ignored.
        reinterpret_cast<EntryPoints*>(entryPoints)->client->plugin_ = plugin;
        return CHANNEL_RC_OK;
    }

    static UINT CreateListener(IWTSVirtualChannelManager* manager, const char* name, ULONG,
                               IWTSListenerCallback* callback, IWTSListener**) {
        reinterpret_cast<Manager*>(manager)->client->listeners_.push_back({name, callback});
        return CHANNEL_RC_OK;
    }

    // The table pointer is also the Channel's address, because the table is the first member of
    // Channel.
    static UINT Write(IWTSVirtualChannel* table, ULONG size, const BYTE* bytes, void*) {
        Channel& channel = *reinterpret_cast<Channel*>(table);
        if (channel.refuseWrites) return kWriteRefused;
        channel.writes.emplace_back(reinterpret_cast<const char*>(bytes), size);
        return CHANNEL_RC_OK;
    }

    PluginLibrary library_;
    UINT (*entry_)(IDRDYNVC_ENTRY_POINTS*) = nullptr;
    // Value-initialised, so every table entry the fake does not set stays null.
    EntryPoints entryPoints_{};
    Manager manager_{};
    IWTSPlugin* plugin_ = nullptr;
    std::vector<Listener> listeners_;
    std::vector<std::unique_ptr<Channel>> channels_;
};

}  // namespace

// In the FreeRDP build, the library at path must export DVCPluginEntry, or construction throws.
std::unique_ptr<FakeDvcClient> MakeFakeDvcClient(const std::string& path) {
    return std::make_unique<FreeRdpDvcClient>(path);
}
