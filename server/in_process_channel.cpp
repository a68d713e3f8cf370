/*
 * Passes requests to a Worker whose own thread runs them through the plug-in library one at a
 * time, in the order they were sent. Replies are queued in the same order, and Receive waits on a
 * condition variable for the oldest one, up to its timeout. A plug-in failure is stored as a reply
 * and thrown as a ProtocolError when that reply is received, so it keeps its place in the order.
 */
#include "palumo/server/in_process_channel.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "palumo/server/client.h"
#include "plugin_library.h"

namespace palumo::server {

// Runs the requests in the order they were sent and keeps their replies in that order.
class InProcessChannel::Worker {
public:
    explicit Worker(const std::string& pluginPath)
        : plugin_(pluginPath), thread_([this] { Run(); }) {}

    // Stopping is set under the lock so that Run sees it. A request already executing finishes
    // first, and queued requests that have not started are never run.
    ~Worker() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void Send(const std::string& request) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        changed_.notify_all();
    }

    std::optional<std::string> Receive(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate guards against spurious wakeups. When the timeout ends with no reply
        // queued, the result is nullopt.
        if (!changed_.wait_for(lock, timeout, [this] { return !replies_.empty(); })) {
            return std::nullopt;
        }
        Reply reply = std::move(replies_.front());
        replies_.pop_front();
        // The reply is popped before throwing, so the next Receive gets the following reply.
        if (!reply.broken.empty()) throw ProtocolError(reply.broken);
        return std::move(reply.text);
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) return;
            const std::string request = std::move(requests_.front());
            requests_.pop_front();
            // The lock is released while the plug-in runs, so Send and Receive are not blocked
            // behind a slow command.
            lock.unlock();
            Reply reply = Executed(request);
            lock.lock();
            replies_.push_back(std::move(reply));
            changed_.notify_all();
        }
    }

    // The reply, or why the plug-in's answer could not be read.
    struct Reply {
        std::string text;
        std::string broken;
    };

    // A std::runtime_error from the plug-in becomes a reply whose broken field holds the error
    // message.
    Reply Executed(const std::string& request) const {
        try {
            return {plugin_.Execute(request), {}};
        } catch (const std::runtime_error& error) {
            return {{}, error.what()};
        }
    }

    const PluginLibrary plugin_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> requests_;
    std::deque<Reply> replies_;
    bool stopping_ = false;
    // Last: it starts running at once and must find everything above made.
    std::thread thread_;
};

InProcessChannel::InProcessChannel(const std::string& pluginPath)
    : worker_(std::make_unique<Worker>(pluginPath)) {}

InProcessChannel::~InProcessChannel() = default;

void InProcessChannel::Send(const std::string& request) { worker_->Send(request); }

std::optional<std::string> InProcessChannel::Receive(std::chrono::milliseconds timeout) {
    return worker_->Receive(timeout);
}

}  // namespace palumo::server
