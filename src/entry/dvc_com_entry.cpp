// The Windows Remote Desktop clients' dynamic channel plug-in: the client calls
// VirtualChannelGetInstance once after loading the library, initialises the one IWTSPlugin it
// gets, which listens on the plug-in's channel for as long as the client runs, across its
// connections, and terminates it before unloading the library. Every channel the server opens by
// the plug-in's name gets a callback object of its own. The client may call in from any thread:
// the objects are free-threaded.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "dvc_api.h"
#include "entry/guarded_call.h"
#include "log/log.h"
#include "rdp/dynamic_channel.h"
#include "rdp/virtual_channel_rdp.h"

namespace palumo::plugin {

namespace {

// A COM object of one interface, with IUnknown's reference count; it deletes itself when the last
// reference goes.
template <typename Interface>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid != __uuidof(IUnknown) && iid != __uuidof(Interface)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

std::string HresultText(HRESULT result) {
    char text[sizeof "error 0x12345678"];
    std::snprintf(text, sizeof text, "error 0x%08lX", static_cast<unsigned long>(result));
    return text;
}

class ChannelCallback final : public ComObject<IWTSVirtualChannelCallback> {
public:
    // Holds the channel until the client closes it: the channel holds this callback meanwhile.
    explicit ChannelCallback(IWTSVirtualChannel* channel) : channel_(channel) {
        channel_->AddRef();
    }

    HRESULT STDMETHODCALLTYPE OnDataReceived(ULONG size, BYTE* bytes) override {
        return Guarded(E_OUTOFMEMORY, [&] {
            Log("OnDataReceived");
            OnDynamicChannelMessage(size == 0 ? nullptr : bytes, bytes == nullptr ? 0 : size,
                                    [this](const std::string& reply) { return Write(reply); });
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE OnClose() override {
        ReleaseChannel();
        return Guarded(E_OUTOFMEMORY, [] {
            Log("-Dynamic channel closed");
            return S_OK;
        });
    }

private:
    ~ChannelCallback() override { ReleaseChannel(); }

    std::optional<std::string> Write(const std::string& reply) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (channel_ == nullptr) return std::string("channel closed");
        // The interface takes the bytes as writable; the client copies them before it returns.
        const HRESULT result =
            channel_->Write(static_cast<ULONG>(reply.size()),
                            reinterpret_cast<BYTE*>(const_cast<char*>(reply.data())), nullptr);
        if (SUCCEEDED(result)) return std::nullopt;
        return HresultText(result);
    }

    void ReleaseChannel() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (channel_ != nullptr) channel_->Release();
        channel_ = nullptr;
    }

    std::mutex mutex_;
    IWTSVirtualChannel* channel_;
};

class ListenerCallback final : public ComObject<IWTSListenerCallback> {
public:
    HRESULT STDMETHODCALLTYPE
    OnNewChannelConnection(IWTSVirtualChannel* channel, BSTR, WINBOOL* accept,
                           IWTSVirtualChannelCallback** callback) override {
        return Guarded(E_OUTOFMEMORY, [&] {
            Log("-Dynamic channel connection");
            if (channel == nullptr || accept == nullptr || callback == nullptr) return E_POINTER;
            *callback = new ChannelCallback(channel);
            *accept = TRUE;
            return S_OK;
        });
    }
};

class Plugin final : public ComObject<IWTSPlugin> {
public:
    HRESULT STDMETHODCALLTYPE Initialize(IWTSVirtualChannelManager* manager) override {
        return Guarded(E_OUTOFMEMORY, [&] {
            LogDynamicChannelListener();
            if (manager == nullptr) return E_POINTER;
            if (callback_ == nullptr) callback_ = new ListenerCallback();
            return manager->CreateListener(kDynamicChannelName, 0, callback_, &listener_);
        });
    }

    HRESULT STDMETHODCALLTYPE Connected() override {
        return Guarded(E_OUTOFMEMORY, [] {
            Log("-Dynamic channels connected");
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Disconnected(DWORD code) override {
        return Guarded(E_OUTOFMEMORY, [code] {
            Log("-Dynamic channels disconnected (" + std::to_string(code) + ")");
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Terminated() override {
        ReleaseListener();
        return Guarded(E_OUTOFMEMORY, [] {
            Log("-Dynamic channel plug-in terminated");
            // The client unloads the library next.
            thePlugin.OnDynamicPluginTerminated();
            return S_OK;
        });
    }

private:
    ~Plugin() override { ReleaseListener(); }

    void ReleaseListener() {
        if (listener_ != nullptr) listener_->Release();
        if (callback_ != nullptr) callback_->Release();
        listener_ = nullptr;
        callback_ = nullptr;
    }

    ListenerCallback* callback_ = nullptr;
    IWTSListener* listener_ = nullptr;
};

}  // namespace

}  // namespace palumo::plugin

extern "C" PALUMO_EXPORT HRESULT VCAPITYPE VirtualChannelGetInstance(REFIID iid, ULONG* count,
                                                                     VOID** objects) {
    using namespace palumo::plugin;
    return Guarded(E_OUTOFMEMORY, [&] {
        Log("VirtualChannelGetInstance");
        if (iid != __uuidof(IWTSPlugin)) return E_NOINTERFACE;
        if (count == nullptr) return E_POINTER;
        // First the client asks how many plug-ins there are, then it hands an array that size.
        if (objects == nullptr) {
            *count = 1;
            return S_OK;
        }
        if (*count < 1) return E_INVALIDARG;
        objects[0] = static_cast<IWTSPlugin*>(new Plugin());
        *count = 1;
        return S_OK;
    });
}
