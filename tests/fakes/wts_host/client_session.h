// One connection of a Remote Desktop client as the server's WTS API sees it: a hosted client (of
// the static channels or of the dynamic ones) with the plug-in loaded and connected, whose every
// channel event runs on a thread of its own, as a client does, so that a slow request holds up
// neither the server's writes nor its reads. The replies the plug-in writes are queued for the
// server.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "hosted_client.h"

class ClientSession {
public:
    // Takes over a connected client.
    explicit ClientSession(std::unique_ptr<HostedClient> client);
    // Disconnects (unless the client hung up) and terminates, then unloads the plug-in.
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // Whether the server can open a channel of this name; waits for the client's answer.
    bool Open(const std::string& channel);

    // Hands a message to the client for the plug-in; false once the client has hung up.
    bool Deliver(const std::string& channel, const std::string& message);

    enum class Outcome { Reply, NoneInTime, TooLong, HungUp };
    // Waits up to timeout for the next reply on the channel. TooLong leaves a reply longer than
    // capacity queued.
    Outcome Read(const std::string& channel, std::chrono::milliseconds timeout,
                 std::size_t capacity, std::string* reply);

    // The client disconnects: reads return HungUp at once, messages not yet delivered are dropped
    // and writes not yet finished are cancelled.
    void HangUp();
    bool HungUp();

private:
    // Queues work for the client's thread.
    void Post(std::function<void()> task);
    void RunClient();
    // Finishes the plug-in's writes as a client does once their events have returned.
    void FinishWrites();

    // Touched only by the client's thread once the constructor has returned.
    std::unique_ptr<HostedClient> client_;

    std::mutex mutex_;
    // Work for the client's thread, or its end.
    std::condition_variable posted_;
    // A reply, or the hang-up, for the server's reads.
    std::condition_variable replied_;
    std::deque<std::function<void()>> tasks_;
    bool ending_ = false;
    bool hungUp_ = false;
    std::map<std::string, std::deque<std::string>> replies_;

    std::thread thread_;
};
