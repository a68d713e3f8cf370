// What watches the driver's calls: it is told when each call starts and ends, so that it can name
// a call that crashes or does not return, and it collects the report's rows.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "check_row.h"

class Watcher {
public:
    virtual ~Watcher() = default;
    // onCrash: what a crash in the call tells of the driver ("crashes on index 31"), or "".
    virtual void CallStarted(const std::string& call, const std::string& onCrash) = 0;
    virtual void CallEnded() = 0;
    virtual void RowDone(const CheckRow& row) = 0;
};

// The driver call under way, as a watchdog sees it.
struct RunningCall {
    std::string call;
    std::chrono::steady_clock::time_point started;
    std::string onCrash;
};

// The last row of a check stopped because the call did not return within limit.
CheckRow TimedOutRow(const RunningCall& running, std::chrono::seconds limit);
// The last row of a check whose process ended (how: "died of signal 11 (...)") during the call, or
// between calls when none was running.
CheckRow CrashedRow(const std::optional<RunningCall>& running, const std::string& how);

// Makes driver calls on behalf of rows: each is announced to the watcher, timed and counted in its
// row.
class DriverCalls {
public:
    DriverCalls(Watcher& watcher, std::chrono::seconds limit) : watcher_(watcher), limit_(limit) {}

    // driverCall runs the call and reads what it answered; call names it ("GetAngleValue(3)").
    template <typename DriverCall>
    auto Make(RowCheck& row, const std::string& call, DriverCall driverCall) {
        const Timing timing(*this, row, call);
        return driverCall();
    }

    void Done(const RowCheck& row) { watcher_.RowDone(row.Row()); }

private:
    friend class CrashMeaning;

    // Announces a call for as long as it lives, and counts its time in the row at its end.
    class Timing {
    public:
        Timing(DriverCalls& calls, RowCheck& row, const std::string& call);
        ~Timing();
        Timing(const Timing&) = delete;
        Timing& operator=(const Timing&) = delete;

    private:
        DriverCalls& calls_;
        RowCheck& row_;
        const std::string& call_;
        std::chrono::steady_clock::time_point started_;
    };

    Watcher& watcher_;
    std::chrono::seconds limit_;
    std::string onCrash_;
};

// What a crash of the calls made while it lives tells of the driver.
class CrashMeaning {
public:
    CrashMeaning(DriverCalls& calls, std::string meaning) : calls_(calls) {
        calls_.onCrash_ = std::move(meaning);
    }
    ~CrashMeaning() { calls_.onCrash_.clear(); }
    CrashMeaning(const CrashMeaning&) = delete;
    CrashMeaning& operator=(const CrashMeaning&) = delete;

private:
    DriverCalls& calls_;
};
