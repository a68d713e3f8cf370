// FreeRDP's dynamic virtual channel add-in: xfreerdp /dvc:PalumoClientDriver calls DVCPluginEntry
// each time its dynamic channel support connects, on the first connection and after each
// reconnection, and terminates the plug-in object it registered when that connection ends. Every
// channel the server opens by the plug-in's name gets a callback object of its own, which FreeRDP
// releases with OnClose, after it terminated the plug-in object.
#include <memory>
#include <optional>
#include <string>

#include "dvc_api.h"
#include "entry/guarded_call.h"
#include "log/log.h"
#include "rdp/dynamic_channel.h"

namespace palumo::plugin {

namespace {

// What a callback answers when it ran out of memory.
constexpr UINT kOutOfMemory = CHANNEL_RC_NO_MEMORY;

// FreeRDP hands back the interface tables, each the first member of its object.
struct ChannelCallback {
    IWTSVirtualChannelCallback callbacks;
    IWTSVirtualChannel* channel;
};

struct Plugin {
    IWTSPlugin plugin;
    IWTSListenerCallback listener;
};

ChannelCallback& ChannelOf(IWTSVirtualChannelCallback* callbacks) {
    return *reinterpret_cast<ChannelCallback*>(callbacks);
}

Plugin& PluginOf(IWTSPlugin* plugin) { return *reinterpret_cast<Plugin*>(plugin); }

UINT OnDataReceived(IWTSVirtualChannelCallback* callbacks, wStream* data) {
    IWTSVirtualChannel* channel = ChannelOf(callbacks).channel;
    const ReplyWriter write = [channel](const std::string& reply) -> std::optional<std::string> {
        const UINT result = channel->Write(channel, static_cast<ULONG>(reply.size()),
                                           reinterpret_cast<const BYTE*>(reply.data()), nullptr);
        if (result == CHANNEL_RC_OK) return std::nullopt;
        return "error " + std::to_string(result);
    };
    return Guarded(kOutOfMemory, [&]() -> UINT {
        Log("OnDataReceived");
        const std::size_t length =
            data == nullptr ? 0
                            : data->length - static_cast<std::size_t>(data->pointer - data->buffer);
        OnDynamicChannelMessage(length == 0 ? nullptr : data->pointer, length, write);
        return CHANNEL_RC_OK;
    });
}

UINT OnOpen(IWTSVirtualChannelCallback*) {
    return Guarded(kOutOfMemory, []() -> UINT {
        Log("-Dynamic channel open");
        return CHANNEL_RC_OK;
    });
}

UINT OnClose(IWTSVirtualChannelCallback* callbacks) {
    delete &ChannelOf(callbacks);
    return Guarded(kOutOfMemory, []() -> UINT {
        Log("-Dynamic channel closed");
        return CHANNEL_RC_OK;
    });
}

UINT OnNewChannelConnection(IWTSListenerCallback*, IWTSVirtualChannel* channel, BYTE*, BOOL* accept,
                            IWTSVirtualChannelCallback** callbacks) {
    return Guarded(kOutOfMemory, [&]() -> UINT {
        Log("-Dynamic channel connection");
        if (channel == nullptr || accept == nullptr || callbacks == nullptr)
            return CHANNEL_RC_NULL_DATA;
        auto* accepted = new ChannelCallback{{&OnDataReceived, &OnOpen, &OnClose}, channel};
        *accept = TRUE;
        *callbacks = &accepted->callbacks;
        return CHANNEL_RC_OK;
    });
}

UINT Initialize(IWTSPlugin* plugin, IWTSVirtualChannelManager* manager) {
    return Guarded(kOutOfMemory, [&]() -> UINT {
        LogDynamicChannelListener();
        if (manager == nullptr || manager->CreateListener == nullptr)
            return CHANNEL_RC_BAD_INIT_HANDLE;
        return manager->CreateListener(manager, kDynamicChannelName, 0, &PluginOf(plugin).listener,
                                       nullptr);
    });
}

UINT Terminated(IWTSPlugin* plugin) {
    delete &PluginOf(plugin);
    return Guarded(kOutOfMemory, []() -> UINT {
        Log("-Dynamic channel plug-in terminated");
        return CHANNEL_RC_OK;
    });
}

}  // namespace

}  // namespace palumo::plugin

extern "C" PALUMO_EXPORT UINT DVCPluginEntry(IDRDYNVC_ENTRY_POINTS* entryPoints) {
    using namespace palumo::plugin;
    return Guarded(kOutOfMemory, [&]() -> UINT {
        Log("DVCPluginEntry");
        if (entryPoints == nullptr || entryPoints->RegisterPlugin == nullptr)
            return CHANNEL_RC_BAD_INIT_HANDLE;
        IWTSPlugin callbacks{};
        callbacks.Initialize = &Initialize;
        callbacks.Terminated = &Terminated;
        auto plugin = std::make_unique<Plugin>(Plugin{callbacks, {&OnNewChannelConnection}});
        const UINT result =
            entryPoints->RegisterPlugin(entryPoints, kDynamicPluginName, &plugin->plugin);
        // Registered, it is the client's until it terminates it (Terminated deletes it).
        if (result == CHANNEL_RC_OK) static_cast<void>(plugin.release());
        return result;
    });
}
