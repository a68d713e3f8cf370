// The static channels as a client offers them: every channel the plug-in registered can be opened,
// a message reaches the plug-in in chunks, and a reply is read at its write's completion.
#include <cstring>
#include <set>
#include <stdexcept>

#include "fake_rdp_client.h"
#include "hosted_client.h"

namespace {

// What the client tells the plug-in it is connected to.
const char kServerName[] = "wts-host";

// Adapts a FakeRdpClient to the session's calls: it knows only the channel names registered at
// entry and turns pending writes into replies.
class StaticClient final : public HostedClient {
public:
    // Takes the channels from the last registration, then fires INITIALIZED and then CONNECTED, in
    // the order a client signals them.
    explicit StaticClient(const std::string& pluginPath) : client_(pluginPath) {
        if (!client_.CallEntry())
            throw std::runtime_error("the plug-in's VirtualChannelEntry failed");
        if (client_.inits.empty()) throw std::runtime_error("the plug-in registered no channels");
        // strnlen caps each name at its fixed array, since a name that fills the array has no
        // terminator.
        for (const CHANNEL_DEF& channel : client_.inits.back().channels)
            channels_.emplace(channel.name, strnlen(channel.name, sizeof channel.name));
        client_.FireInitEvent(CHANNEL_EVENT_INITIALIZED);
        client_.FireInitEvent(CHANNEL_EVENT_CONNECTED, kServerName);
    }

    // Opening asks nothing of the plug-in; any registered name succeeds, and any other name fails.
    bool Open(const std::string& channel) override { return channels_.count(channel) != 0; }

    void Deliver(const std::string& channel, const std::string& message) override {
        client_.Send(channel, message);
    }

    // Each pending write is either cancelled or completed. A completed write's bytes become the
    // reply on the channel its open handle belongs to.
    std::vector<std::pair<std::string, std::string>> TakeReplies(bool cancel) override {
        std::vector<std::pair<std::string, std::string>> replies;
        for (const std::size_t index : client_.PendingWrites()) {
            if (cancel) {
                client_.CancelWrite(index);
                continue;
            }
            const std::string channel = ChannelOf(client_.writes[index].openHandle);
            replies.emplace_back(channel, client_.CompleteWrite(index));
        }
        return replies;
    }

    void Disconnect() override { client_.FireInitEvent(CHANNEL_EVENT_DISCONNECTED); }
    void Terminate() override { client_.FireInitEvent(CHANNEL_EVENT_TERMINATED); }

private:
    // Searches the registered names linearly for the one whose open handle matches.
    std::string ChannelOf(DWORD openHandle) const {
        for (const std::string& channel : channels_) {
            if (client_.OpenHandleOf(channel) == openHandle) return channel;
        }
        throw std::logic_error("the plug-in wrote on a channel it did not open");
    }

    FakeRdpClient client_;
    std::set<std::string> channels_;
};

}  // namespace

// Exceptions thrown by the constructor reach the caller unchanged.
std::unique_ptr<HostedClient> MakeStaticClient(const std::string& pluginPath) {
    return std::make_unique<StaticClient>(pluginPath);
}
