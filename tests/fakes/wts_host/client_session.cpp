/*
 * Runs a hosted client on a worker thread that takes posted tasks one at a time, while the
 * server's calls either post work or wait on per-channel reply queues. All shared state sits under
 * one mutex. After each task, FinishWrites moves the plug-in's replies into the reply queues and
 * wakes any readers. HangUp flags the session and posts a disconnect. The destructor posts the
 * remaining events and then ends the thread.
 */
#include "client_session.h"

#include <future>

// The thread starts only in the body, after client_ is set, and thread_ is declared last, so every
// member it uses already exists.
ClientSession::ClientSession(std::unique_ptr<HostedClient> client) : client_(std::move(client)) {
    thread_ = std::thread(&ClientSession::RunClient, this);
}

// HangUp has already posted Disconnect, so it is not posted twice.
ClientSession::~ClientSession() {
    if (!HungUp()) Post([this] { client_->Disconnect(); });
    Post([this] { client_->Terminate(); });
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    posted_.notify_one();
    // Disconnect and Terminate still run before the join returns, because RunClient stops only
    // once the queue is empty.
    thread_.join();
}

bool ClientSession::Open(const std::string& channel) {
    std::promise<bool> opened;
    // Capturing by reference is sound here because the caller blocks on the future until the task
    // has run.
    Post([this, &channel, &opened] { opened.set_value(client_->Open(channel)); });
    return opened.get_future().get();
}

bool ClientSession::Deliver(const std::string& channel, const std::string& message) {
    if (HungUp()) return false;
    // Checked again when it is the message's turn: a client that has gone delivers nothing more.
    Post([this, channel, message] {
        if (!HungUp()) client_->Deliver(channel, message);
    });
    return true;
}

ClientSession::Outcome ClientSession::Read(const std::string& channel,
                                           std::chrono::milliseconds timeout, std::size_t capacity,
                                           std::string* reply) {
    std::unique_lock<std::mutex> lock(mutex_);
    // operator[] creates an empty queue for a channel that has had no reply yet.
    std::deque<std::string>& queue = replies_[channel];
    replied_.wait_for(lock, timeout, [&] { return hungUp_ || !queue.empty(); });
    // A hang-up wins over replies already queued.
    if (hungUp_) return Outcome::HungUp;
    if (queue.empty()) return Outcome::NoneInTime;
    // The reply stays at the front: a 40-byte reply read with capacity 32 gives TooLong, and a
    // later read with a larger capacity gets it.
    if (queue.front().size() > capacity) return Outcome::TooLong;
    *reply = std::move(queue.front());
    queue.pop_front();
    return Outcome::Reply;
}

void ClientSession::HangUp() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Repeated hang-ups return here, so Disconnect is posted only once.
        if (hungUp_) return;
        hungUp_ = true;
    }
    replied_.notify_all();
    Post([this] { client_->Disconnect(); });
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
            // ending_ with tasks still queued keeps looping, so the tasks posted by the destructor
            // run first.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs without the lock, so Deliver, Read and HangUp proceed while the client handles a
        // slow event.
        task();
        FinishWrites();
    }
}

void ClientSession::FinishWrites() {
    // After a hang-up, cancel is true and the clients drop their writes, so nothing reaches a
    // reader.
    auto replies = client_->TakeReplies(HungUp());
    if (replies.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [channel, reply] : replies) replies_[channel].push_back(std::move(reply));
    }
    replied_.notify_all();
}
