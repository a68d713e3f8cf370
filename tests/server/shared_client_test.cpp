// Threads that share one client, through the C interface and the C++ one, each with requests whose
// answers tell them apart: no thread may ever get another's answer.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "palumo/server/client.h"
#include "palumo/server/in_process_channel.h"
#include "palumo/server/palumo_server.h"
#include "scratch_log.h"

namespace {

using namespace std::chrono_literals;

const int kThreads = 8;
const int kCallsPerThread = 150;
const unsigned kTimeoutMs = 2000;
const std::size_t kValueCapacity = 64;
// sim's wavelengths: 400 nm, then every 10 nm.
const int kFirstWavelength = 400;
const int kWavelengthStep = 10;
const int kWavelengths = 31;

// Thread t's call i asks for one wavelength; its answer names which.
std::string Request(int thread, int call) {
    return "GetWavelengthValue|" + std::to_string((thread + call) % kWavelengths) + "|";
}
std::string Expected(int thread, int call) {
    return std::to_string(kFirstWavelength + kWavelengthStep * ((thread + call) % kWavelengths));
}

// Runs every thread's calls at once; answer(thread, call) gives what the call got, or why not.
int CrossedReplies(const std::function<std::string(int, int)>& answer) {
    std::atomic<int> crossed{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int call = 0; call < kCallsPerThread; ++call) {
                if (answer(thread, call) != Expected(thread, call)) ++crossed;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::cout << kThreads << " threads, " << kThreads * kCallsPerThread << " calls, " << crossed
              << " crossed replies" << std::endl;
    return crossed;
}

TEST(SharedClient, ThreadsSharingACHandleEachGetTheirOwnAnswers) {
    const ScratchLog log;
    palumo_client* client = palumo_open_in_process(PALUMO_PLUGIN_PATH);
    ASSERT_NE(client, nullptr) << palumo_open_message();
    char value[kValueCapacity];
    ASSERT_EQ(palumo_call(client, "Init|sim|", kTimeoutMs, value, sizeof value), PALUMO_OK);
    EXPECT_EQ(CrossedReplies([client](int thread, int call) -> std::string {
                  char got[kValueCapacity];
                  if (palumo_call(client, Request(thread, call).c_str(), kTimeoutMs, got,
                                  sizeof got) != PALUMO_OK) {
                      return palumo_message(client);
                  }
                  return got;
              }),
              0);
    palumo_close(client);
}

TEST(SharedClient, ThreadsSharingAClientEachGetTheirOwnAnswers) {
    const ScratchLog log;
    palumo::server::Client client(
        std::make_unique<palumo::server::InProcessChannel>(PALUMO_PLUGIN_PATH));
    client.Init("sim");
    EXPECT_EQ(CrossedReplies([&client](int thread, int call) {
                  return client.Call(Request(thread, call), std::chrono::milliseconds(kTimeoutMs));
              }),
              0);
}

}  // namespace
