#include "client_session.h"

#include <cstring>
#include <stdexcept>

namespace {

// What the client tells the plug-in it is connected to.
const char kServerName[] = "wts-host";

}  // namespace

ClientSession::ClientSession(const std::string& pluginPath) : client_(pluginPath) {
    if (!client_.CallEntry()) throw std::runtime_error("the plug-in's VirtualChannelEntry failed");
    if (client_.inits.empty()) throw std::runtime_error("the plug-in registered no channels");
    for (const CHANNEL_DEF& channel : client_.inits.back().channels)
        channels_.emplace(channel.name, strnlen(channel.name, sizeof channel.name));
    client_.FireInitEvent(CHANNEL_EVENT_INITIALIZED);
    client_.FireInitEvent(CHANNEL_EVENT_CONNECTED, kServerName);
    thread_ = std::thread(&ClientSession::RunClient, this);
}

ClientSession::~ClientSession() {
    if (!HungUp()) Post([this] { client_.FireInitEvent(CHANNEL_EVENT_DISCONNECTED); });
    Post([this] { client_.FireInitEvent(CHANNEL_EVENT_TERMINATED); });
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    posted_.notify_one();
    thread_.join();
}

bool ClientSession::Deliver(const std::string& channel, const std::string& message) {
    if (HungUp()) return false;
    // Checked again when it is the message's turn: a client that has gone delivers nothing more.
    Post([this, channel, message] {
        if (!HungUp()) client_.Send(channel, message);
    });
    return true;
}

ClientSession::Outcome ClientSession::Read(const std::string& channel,
                                           std::chrono::milliseconds timeout, std::size_t capacity,
                                           std::string* reply) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::deque<std::string>& queue = replies_[channel];
    replied_.wait_for(lock, timeout, [&] { return hungUp_ || !queue.empty(); });
    if (hungUp_) return Outcome::HungUp;
    if (queue.empty()) return Outcome::NoneInTime;
    if (queue.front().size() > capacity) return Outcome::TooLong;
    *reply = std::move(queue.front());
    queue.pop_front();
    return Outcome::Reply;
}

void ClientSession::HangUp() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (hungUp_) return;
        hungUp_ = true;
    }
    replied_.notify_all();
    Post([this] { client_.FireInitEvent(CHANNEL_EVENT_DISCONNECTED); });
}

bool ClientSession::HungUp() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return hungUp_;
}

void ClientSession::Post(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

void ClientSession::RunClient() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            posted_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        FinishWrites();
    }
}

void ClientSession::FinishWrites() {
    for (const std::size_t index : client_.PendingWrites()) {
        if (HungUp()) {
            client_.CancelWrite(index);
            continue;
        }
        const std::string channel = ChannelOf(client_.writes[index].openHandle);
        std::string reply = client_.CompleteWrite(index);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            replies_[channel].push_back(std::move(reply));
        }
        replied_.notify_all();
    }
}

std::string ClientSession::ChannelOf(DWORD openHandle) const {
    for (const std::string& channel : channels_) {
        if (client_.OpenHandleOf(channel) == openHandle) return channel;
    }
    throw std::logic_error("the plug-in wrote on a channel it did not open");
}
