// The Windows clients' kind: VirtualChannelGetInstance hands out IWTSPlugin objects, which get a
// channel manager; each channel is an IWTSVirtualChannel whose Write copies the bytes. The fake's
// own objects live on the stack of the test and count no references.
#include <stdexcept>

#include "dvc_api.h"
#include "fake_dvc_client.h"
#include "plugin_library.h"

namespace {

// What a write on a channel the client has closed fails with.
constexpr HRESULT kWriteRefused = E_FAIL;

// IUnknown for objects whose life the fake itself governs.
template <typename Interface>
class Unreferenced : public Interface {
public:
    // Hands out the object itself only for IUnknown and for its own interface; for any other
    // interface it returns E_NOINTERFACE and leaves *object untouched.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid != __uuidof(IUnknown) && iid != __uuidof(Interface)) return E_NOINTERFACE;
        *object = this;
        return S_OK;
    }
    // The count moves, but reaching zero frees nothing, because the fake governs the object's
    // life.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    ULONG references = 1;
};

class Channel final : public Unreferenced<IWTSVirtualChannel> {
public:
    // A refused write returns E_FAIL, which RefusalLogged renders as "error 0x80004005". Otherwise
    // the bytes are copied, one entry per call, so the record does not depend on the plug-in's
    // buffer afterwards.
    HRESULT STDMETHODCALLTYPE Write(ULONG size, BYTE* bytes, IUnknown*) override {
        if (refuseWrites) return kWriteRefused;
        writes.emplace_back(reinterpret_cast<const char*>(bytes), size);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

    // The plug-in fills this in when it accepts the channel. Disconnect skips channels where it is
    // still null.
    IWTSVirtualChannelCallback* callbacks = nullptr;
    std::vector<std::string> writes;
    bool refuseWrites = false;
};

struct Listener {
    std::string name;
    IWTSListenerCallback* callback;
};

class Manager final : public Unreferenced<IWTSVirtualChannelManager> {
public:
    // The added reference keeps the callback alive for Open until Disconnect releases it. The
    // plug-in gets no listener object back, only null.
    HRESULT STDMETHODCALLTYPE CreateListener(const char* name, ULONG,
                                             IWTSListenerCallback* callback,
                                             IWTSListener** listener) override {
        callback->AddRef();
        listeners.push_back({name, callback});
        if (listener != nullptr) *listener = nullptr;
        return S_OK;
    }

    std::vector<Listener> listeners;
};

class ComDvcClient final : public FakeDvcClient {
public:
    // The entry point is resolved at once, so a library without it fails construction with
    // std::runtime_error instead of failing in Load.
    explicit ComDvcClient(const std::string& path) : library_(path) {
        getInstance_ = reinterpret_cast<HRESULT(VCAPITYPE*)(REFIID, ULONG*, VOID**)>(
            library_.Find("VirtualChannelGetInstance"));
        if (getInstance_ == nullptr) throw std::runtime_error("no VirtualChannelGetInstance");
    }

    ~ComDvcClient() override { Disconnect(); }

    bool Load() override {
        ULONG count = 0;
        // The first call passes no array to learn the count, which must be exactly 1; the second
        // call fetches the object. Any other HRESULT or count makes Load fail.
        if (getInstance_(__uuidof(IWTSPlugin), &count, nullptr) != S_OK || count != 1) return false;
        void* objects[1] = {};
        if (getInstance_(__uuidof(IWTSPlugin), &count, objects) != S_OK || count != 1) return false;
        plugin_ = static_cast<IWTSPlugin*>(objects[0]);
        // Initialize hands over the manager, where the plug-in creates its listeners, and
        // Connected follows it; both must return S_OK.
        return plugin_->Initialize(&manager_) == S_OK && plugin_->Connected() == S_OK;
    }

    std::vector<std::string> Listeners() const override {
        std::vector<std::string> names;
        for (const Listener& listener : manager_.listeners) names.push_back(listener.name);
        return names;
    }

    // Only the first listener with the name is tried. If it fails or declines, Open returns false
    // and leaves *index unset.
    bool Open(const std::string& name, std::size_t* index) override {
        for (const Listener& listener : manager_.listeners) {
            if (listener.name != name) continue;
            auto channel = std::make_unique<Channel>();
            WINBOOL accept = FALSE;
            // The channel is stored only once it is accepted, so a refused channel is freed here
            // and the indexes stay dense.
            if (listener.callback->OnNewChannelConnection(channel.get(), nullptr, &accept,
                                                          &channel->callbacks) != S_OK ||
                !accept)
                return false;
            *index = channels_.size();
            channels_.push_back(std::move(channel));
            return true;
        }
        return false;
    }

    void Deliver(std::size_t index, const std::string& message) override {
        Channel& channel = *channels_.at(index);
        // The copy gives OnDataReceived the non-const buffer it takes, so the caller's message is
        // never handed to the plug-in itself.
        std::string bytes = message;
        channel.callbacks->OnDataReceived(static_cast<ULONG>(bytes.size()),
                                          reinterpret_cast<BYTE*>(&bytes[0]));
    }

    const std::vector<std::string>& Writes(std::size_t index) const override {
        return channels_.at(index)->writes;
    }

    void RefuseWrites(std::size_t index) override { channels_.at(index)->refuseWrites = true; }

    std::string RefusalLogged() const override { return "error 0x80004005"; }

    // The plug-in is told Disconnected, then Terminated, and is then released, all before any
    // channel is closed. A second call, such as the destructor's after a test has already called
    // this, does nothing, because plugin_, each callbacks pointer and the listener list are reset.
    void Disconnect() override {
        if (plugin_ != nullptr) {
            plugin_->Disconnected(0);
            plugin_->Terminated();
            plugin_->Release();
        }
        plugin_ = nullptr;
        for (auto& channel : channels_) {
            if (channel->callbacks == nullptr) continue;
            channel->callbacks->OnClose();
            channel->callbacks->Release();
            channel->callbacks = nullptr;
        }
        // Drops the references that CreateListener took.
        for (Listener& listener : manager_.listeners) listener.callback->Release();
        manager_.listeners.clear();
    }

private:
    PluginLibrary library_;
    HRESULT(VCAPITYPE* getInstance_)(REFIID, ULONG*, VOID**) = nullptr;
    Manager manager_;
    IWTSPlugin* plugin_ = nullptr;
    std::vector<std::unique_ptr<Channel>> channels_;
};

}  // namespace

// On Windows the library at path must export VirtualChannelGetInstance, or construction throws.
std::unique_ptr<FakeDvcClient> MakeFakeDvcClient(const std::string& path) {
    return std::make_unique<ComDvcClient>(path);
}
