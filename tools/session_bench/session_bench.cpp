// The server side of session_bench.py: one process serves SESSIONS clients over real RDP at once,
// each session on a thread of its own with a client of its own. Once every session has loaded
// sim, all of them make CALLS typed calls (GetWavelengthValue, which reaches the driver) at the
// same time, each call timed and its value checked. Prints the calls' median and 95th percentile,
// the calls per second of all sessions together, the wrong values, and the process's threads and
// resident memory while listening and while all sessions are served.
// Run as: palumo-session-bench PORT CERTIFICATE PRIVATE_KEY SESSIONS CALLS
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_statistics.h"
#include "gate.h"
#include "palumo/rdp_host.h"
#include "palumo/server/client.h"
#include "palumo/server/wts_channel.h"
#include "process_figures.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kAcceptTimeout = std::chrono::minutes(1);
constexpr int kWavelengths = 31;
constexpr int kFirstWavelength = 400;
constexpr int kWavelengthStep = 10;
constexpr double kMedian = 0.5;
constexpr double kHighPercentile = 0.95;

// What one session measured.
struct SessionResult {
    std::vector<double> milliseconds;
    int wrong = 0;
    std::string failure;
};

// The gates that every session and the main thread pass: all loaded (the timing begins), all
// called (it ends), and the process's figures taken before any session ends.
struct Gates {
    Gate loaded;
    Gate called;
    Gate measured;
};

void TimedCalls(palumo::server::Client& client, int calls, SessionResult& result) {
    for (int call = 0; call < calls; ++call) {
        const int index = call % kWavelengths;
        const auto began = Clock::now();
        const int wavelength = client.Wavelength(index);
        result.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        result.wrong += wavelength != kFirstWavelength + kWavelengthStep * index;
    }
}

void RunSession(palumo::rdp_host::RdpSession& session, int calls, Gates& gates,
                SessionResult& result) {
    std::unique_ptr<palumo::server::Client> client;
    try {
        client = std::make_unique<palumo::server::Client>(
            std::make_unique<palumo::server::WtsChannel>(session.Channels()));
        client->Init("sim");
    } catch (const std::exception& error) {
        result.failure = error.what();
        client.reset();
    }
    gates.loaded.ArriveAndWait();
    try {
        if (client) TimedCalls(*client, calls, result);
    } catch (const std::exception& error) {
        result.failure = error.what();
    }
    gates.called.ArriveAndWait();
    gates.measured.ArriveAndWait();
    session.End();
}

void Print(const char* when, const ProcessFigures& figures) {
    std::printf("process %s: %ld threads, %ld KiB resident\n", when, figures.threads,
                figures.residentKiB);
}

// Prints the figures of all sessions together; 0 when every call had its right value.
int Report(const std::vector<SessionResult>& results, double seconds,
           const ProcessFigures& listening, const ProcessFigures& serving) {
    std::vector<double> milliseconds;
    int wrong = 0;
    bool failed = false;
    for (const SessionResult& result : results) {
        milliseconds.insert(milliseconds.end(), result.milliseconds.begin(),
                            result.milliseconds.end());
        wrong += result.wrong;
        if (!result.failure.empty()) {
            std::printf("a session failed: %s\n", result.failure.c_str());
            failed = true;
        }
    }
    if (milliseconds.empty()) return 1;
    Print("listening", listening);
    Print("serving", serving);
    std::printf(
        "%zu sessions, %zu calls: median %.3f ms, 95th percentile %.3f ms, %.0f calls/s, "
        "%d wrong\n",
        results.size(), milliseconds.size(), Quantile(milliseconds, kMedian),
        Quantile(milliseconds, kHighPercentile), static_cast<double>(milliseconds.size()) / seconds,
        wrong);
    return failed || wrong > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    const auto port = static_cast<std::uint16_t>(std::stoi(argv[1]));
    const int sessions = std::stoi(argv[4]);
    const int calls = std::stoi(argv[5]);
    try {
        palumo::rdp_host::RdpHost host({"127.0.0.1", port, argv[2], argv[3]});
        std::cout << "Listening on 127.0.0.1:" << host.port() << std::endl;
        const ProcessFigures listening = CurrentProcessFigures();
        // Every session is there before any calls, so that they all call at the same time.
        std::vector<std::unique_ptr<palumo::rdp_host::RdpSession>> served;
        for (int session = 0; session < sessions; ++session)
            served.push_back(host.Accept(kAcceptTimeout));
        Gates gates{Gate(sessions + 1), Gate(sessions + 1), Gate(sessions + 1)};
        std::vector<SessionResult> results(sessions);
        std::vector<std::thread> threads;
        for (int session = 0; session < sessions; ++session) {
            threads.emplace_back(RunSession, std::ref(*served[session]), calls, std::ref(gates),
                                 std::ref(results[session]));
        }
        gates.loaded.ArriveAndWait();
        const auto began = Clock::now();
        gates.called.ArriveAndWait();
        const std::chrono::duration<double> calling = Clock::now() - began;
        const ProcessFigures serving = CurrentProcessFigures();
        gates.measured.ArriveAndWait();
        for (std::thread& thread : threads) thread.join();

        return Report(results, calling.count(), listening, serving);
    } catch (const palumo::rdp_host::SetupError& error) {
        std::printf("no session: %s\n", error.what());
        return 3;
    }
}
