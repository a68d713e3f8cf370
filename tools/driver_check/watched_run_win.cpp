// Windows: the check runs in this process. A watchdog thread ends the process when a call overruns
// the limit, and an unhandled-exception filter when a call crashes; both report the rows so far
// and the call first.
#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "watched_run.h"

namespace {

struct ExceptionName {
    DWORD code;
    const char* name;
};

const ExceptionName kExceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "integer division by zero"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
    {EXCEPTION_PRIV_INSTRUCTION, "privileged instruction"},
    {EXCEPTION_IN_PAGE_ERROR, "page not readable"},
};

std::string HowItCrashed(DWORD code) {
    char number[sizeof "0x12345678"];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
    std::string how = std::string("raised exception ") + number;
    for (const ExceptionName& known : kExceptionNames) {
        if (known.code == code) how += std::string(" (") + known.name + ")";
    }
    return how;
}

class InProcessWatcher : public Watcher {
public:
    InProcessWatcher(std::chrono::seconds limit, const ReportRows& report)
        : limit_(limit), report_(report) {}

    void CallStarted(const std::string& call) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = RunningCall{call, std::chrono::steady_clock::now()};
        ++calls_;
        changed_.notify_one();
    }

    void CallEnded() override {
        const std::lock_guard<std::mutex> lock(mutex_);
        running_.reset();
        changed_.notify_one();
    }

    void RowDone(const CheckRow& row) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        rows_.push_back(row);
    }

    // The watchdog thread's work: returns once Stop() is called, or never.
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopped_) {
            if (!running_) {
                changed_.wait(lock);
                continue;
            }
            const unsigned long long call = calls_;
            const bool moved = changed_.wait_until(lock, running_->started + limit_, [&] {
                return stopped_ || !running_ || calls_ != call;
            });
            if (!moved) EndWith(TimedOutRow(*running_, limit_));
        }
    }

    void Stop() {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        changed_.notify_one();
    }

    void Crashed(DWORD code) {
        // The crashed thread held no lock: the watcher never calls the driver while holding one.
        const std::lock_guard<std::mutex> lock(mutex_);
        EndWith(CrashedRow(running_, HowItCrashed(code)));
    }

    const std::vector<CheckRow>& Rows() const { return rows_; }

private:
    // Reports the rows with the last one and ends the process at once: the call that is running
    // will never return, and neither it nor the driver's clean-up may run any further.
    void EndWith(const CheckRow& last) {
        rows_.push_back(last);
        const int status = report_(rows_);
        std::cout.flush();
        std::fflush(nullptr);
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    }

    std::chrono::seconds limit_;
    const ReportRows& report_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<RunningCall> running_;
    unsigned long long calls_ = 0;  // calls started so far: tells a new call from the last one
    bool stopped_ = false;
    std::vector<CheckRow> rows_;
};

// The watcher of the check that is running, for the crash filter, which takes no argument.
InProcessWatcher* activeWatcher = nullptr;

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
    activeWatcher->Crashed(exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The crash filter and the watchdog thread, for as long as the check runs.
class Watch {
public:
    explicit Watch(InProcessWatcher& watcher) : watcher_(watcher) {
        activeWatcher = &watcher;
        // Also keeps Wine from starting its debugger for a driver's crash.
        before_ = SetUnhandledExceptionFilter(ReportCrash);
        watchdog_ = std::thread([&watcher] { watcher.Watch(); });
    }

    ~Watch() {
        watcher_.Stop();
        watchdog_.join();
        SetUnhandledExceptionFilter(before_);
        activeWatcher = nullptr;
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    InProcessWatcher& watcher_;
    LPTOP_LEVEL_EXCEPTION_FILTER before_;
    std::thread watchdog_;
};

}  // namespace

int RunWatched(const std::function<void(Watcher&)>& check, std::chrono::seconds limit,
               const ReportRows& report) {
    InProcessWatcher watcher(limit, report);
    {
        const Watch watch(watcher);
        check(watcher);
    }
    return report(watcher.Rows());
}
