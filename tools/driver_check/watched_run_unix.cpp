// Linux: the check runs in a child process that reports each call and row through a pipe, so that
// a driver that crashes or hangs takes only the child with it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "child_messages.h"
#include "watched_run.h"

namespace {

// The child's status when its parent stopped listening: there is no one left to report to.
const int kParentGoneStatus = 3;
const std::size_t kReadSize = 4096;
// poll's "wait as long as it takes".
const int kNoTimeout = -1;

std::system_error SystemError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

class PipeWatcher : public Watcher {
public:
    explicit PipeWatcher(int pipe) : pipe_(pipe) {}

    void CallStarted(const std::string& call) override { Send(CallStartedMessage(call)); }
    void CallEnded() override { Send(CallEndedMessage()); }
    void RowDone(const CheckRow& row) override { Send(RowMessage(row)); }

private:
    void Send(const std::string& message) {
        for (std::size_t sent = 0; sent < message.size();) {
            const ssize_t written = write(pipe_, message.data() + sent, message.size() - sent);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) _exit(kParentGoneStatus);
            sent += static_cast<std::size_t>(written);
        }
    }

    int pipe_;
};

[[noreturn]] void RunChild(int pipe, const std::function<void(Watcher&)>& check) {
    // The driver's own output goes to standard error: standard output carries only the report.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    PipeWatcher watcher(pipe);
    check(watcher);
    std::fflush(nullptr);
    // Not exit(): the objects and exit handlers of the parent's copy are the parent's.
    _exit(0);
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "died of signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

// The parent's side: the child's rows, and the call it was in when it ended or overran the limit.
class ChildWatch {
public:
    ChildWatch(int pipe, pid_t child, std::chrono::seconds limit)
        : pipe_(pipe), child_(child), limit_(limit) {}

    std::vector<CheckRow> Rows() {
        const bool timedOut = !ReadUntilEnd();
        if (timedOut) kill(child_, SIGKILL);
        int status = 0;
        while (waitpid(child_, &status, 0) < 0) {
            if (errno != EINTR) throw SystemError("waitpid");
        }
        const bool endedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !running_;
        if (timedOut) {
            rows_.push_back(TimedOutRow(*running_, limit_));
        } else if (!endedWell) {
            rows_.push_back(CrashedRow(running_, HowItEnded(status)));
        }
        return rows_;
    }

private:
    // False when a call overran the limit, true when the child closed its end.
    bool ReadUntilEnd() {
        std::string received;
        for (;;) {
            pollfd readable{pipe_, POLLIN, 0};
            const int ready = poll(&readable, 1, Timeout());
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) throw SystemError("poll");
            if (ready == 0) return false;
            char buffer[kReadSize];
            const ssize_t got = read(pipe_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw SystemError("read");
            if (got == 0) return true;
            received.append(buffer, static_cast<std::size_t>(got));
            for (std::string::size_type end; (end = received.find('\n')) != std::string::npos;) {
                Take(ParseChildMessage(received.substr(0, end)));
                received.erase(0, end + 1);
            }
        }
    }

    // What is left of the running call's time, in poll's whole milliseconds.
    int Timeout() const {
        if (!running_) return kNoTimeout;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            running_->started + limit_ - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }

    void Take(const ChildMessage& message) {
        switch (message.kind) {
            case ChildMessage::Kind::kCallStarted:
                running_ = RunningCall{message.call, std::chrono::steady_clock::now()};
                break;
            case ChildMessage::Kind::kCallEnded:
                running_.reset();
                break;
            case ChildMessage::Kind::kRow:
                rows_.push_back(message.row);
                break;
        }
    }

    int pipe_;
    pid_t child_;
    std::chrono::seconds limit_;
    std::optional<RunningCall> running_;
    std::vector<CheckRow> rows_;
};

}  // namespace

int RunWatched(const std::function<void(Watcher&)>& check, std::chrono::seconds limit,
               const ReportRows& report) {
    int ends[2];
    // Close-on-exec: a process the driver starts must not hold the pipe open after the child.
    if (pipe2(ends, O_CLOEXEC) != 0) throw SystemError("pipe");
    const int readEnd = ends[0];
    const int writeEnd = ends[1];
    // Whatever is buffered would otherwise be written twice, once by each process.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw SystemError("fork");
    if (child == 0) {
        close(readEnd);
        RunChild(writeEnd, check);
    }
    close(writeEnd);
    std::vector<CheckRow> rows;
    try {
        rows = ChildWatch(readEnd, child, limit).Rows();
    } catch (...) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(readEnd);
        throw;
    }
    close(readEnd);
    return report(rows);
}
