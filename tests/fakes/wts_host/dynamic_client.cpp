// The dynamic channels as a Windows client offers them: a channel opens when the plug-in listens on
// its name, a message reaches the plug-in whole, and the server reads each reply behind a
// CHANNEL_PDU_HEADER, as wtsapi32 gives a dynamic channel's data.
#include <map>
#include <stdexcept>

#include "dvc_api.h"
#include "fake_dvc_client.h"
#include "hosted_client.h"

namespace {

class DynamicClient final : public HostedClient {
public:
    explicit DynamicClient(const std::string& pluginPath) : client_(MakeFakeDvcClient(pluginPath)) {
        if (!client_->Load())
            throw std::runtime_error(
                "the plug-in's VirtualChannelGetInstance or Initialize failed");
    }

    bool Open(const std::string& channel) override {
        std::size_t index = 0;
        if (!client_->Open(channel, &index)) return false;
        channels_[channel] = {index, 0};
        return true;
    }

    void Deliver(const std::string& channel, const std::string& message) override {
        client_->Deliver(channels_.at(channel).index, message);
    }

    std::vector<std::pair<std::string, std::string>> TakeReplies(bool cancel) override {
        std::vector<std::pair<std::string, std::string>> replies;
        for (auto& [name, channel] : channels_) {
            const std::vector<std::string>& writes = client_->Writes(channel.index);
            for (; channel.taken < writes.size(); ++channel.taken) {
                if (!cancel) replies.emplace_back(name, Framed(writes[channel.taken]));
            }
        }
        return replies;
    }

    void Disconnect() override { client_->Disconnect(); }
    void Terminate() override {}

private:
    struct Channel {
        std::size_t index;
        std::size_t taken;
    };

    // A reply is never longer than one chunk: one header, flagged first and last.
    static std::string Framed(const std::string& reply) {
        const CHANNEL_PDU_HEADER header{static_cast<UINT32>(reply.size()), CHANNEL_FLAG_ONLY};
        return std::string(reinterpret_cast<const char*>(&header), sizeof header) + reply;
    }

    std::unique_ptr<FakeDvcClient> client_;
    std::map<std::string, Channel> channels_;
};

}  // namespace

std::unique_ptr<HostedClient> MakeDynamicClient(const std::string& pluginPath) {
    return std::make_unique<DynamicClient>(pluginPath);
}
