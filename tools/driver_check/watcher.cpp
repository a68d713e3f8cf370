/*
 * Builds the last report row of a check that a watchdog stopped, and times each driver call
 * through a scope object. Timing's constructor tells the watcher the call and the current crash
 * meaning before the clock starts. Its destructor stops the clock, tells the watcher the call
 * ended, and records the duration in the row against the limit.
 */
#include "watcher.h"

namespace {

std::int64_t MicrosecondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 started)
        .count();
}

}  // namespace

CheckRow TimedOutRow(const RunningCall& running, std::chrono::seconds limit) {
    CheckRow row;
    row.call = running.call;
    row.result = "-";
    row.microseconds = MicrosecondsSince(running.started);
    row.verdict = Verdict::kTimeout;
    row.reason = "did not return within the limit of " + std::to_string(limit.count()) + " s";
    return row;
}

CheckRow CrashedRow(const std::optional<RunningCall>& running, const std::string& how) {
    CheckRow row;
    row.call = running ? running->call : "(between calls)";
    row.result = "-";
    if (running) row.microseconds = MicrosecondsSince(running->started);
    row.verdict = Verdict::kCrash;
    const std::string ended = "the process " + how;
    // With a crash meaning set, the reason reads like "crashes on index 31: the process died of
    // signal 11 (...)". Without one, it ends in " in this call", or in nothing when no call was
    // running.
    if (running && !running->onCrash.empty()) {
        row.reason = running->onCrash + ": " + ended;
    } else {
        row.reason = ended + (running ? " in this call" : "");
    }
    return row;
}

DriverCalls::Timing::Timing(DriverCalls& calls, RowCheck& row, const std::string& call)
    : calls_(calls), row_(row), call_(call) {
    calls_.watcher_.CallStarted(call_, calls_.onCrash_);
    started_ = std::chrono::steady_clock::now();
}

DriverCalls::Timing::~Timing() {
    const auto took = std::chrono::steady_clock::now() - started_;
    calls_.watcher_.CallEnded();
    row_.Timed(call_, std::chrono::duration_cast<std::chrono::microseconds>(took), calls_.limit_);
}
