/*
 * Runs the parent and child halves of a watched check. The parent makes a random token, starts
 * this program again with the session option and that token, and reads the child's newline-ended
 * messages, tracking which call is running and since when while it collects rows. The child sends
 * each call start, call end and row through the pipe as it happens, then the token once check
 * returns. From what it read and how the child ended, the parent adds at most one last row, either
 * timed out or crashed.
 */
#include "watched_run.h"

#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>

#include "check_options.h"
#include "child_messages.h"
#include "child_process.h"

namespace {

// How often the parent looks whether the child has ended while no byte comes.
const std::chrono::milliseconds kPollStep(50);
const int kTokenBytes = 16;

// A token the driver cannot guess: only the whole session, run to its end, sends it back.
std::string NewToken() {
    std::random_device random;
    std::string token;
    for (int i = 0; i < kTokenBytes; ++i) {
        char hex[sizeof "ff"];
        // Keeps one byte of each random value as two hex digits, so the token has 32 characters.
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(random() & 0xFF));
        token += hex;
    }
    return token;
}

class PipeWatcher : public Watcher {
public:
    explicit PipeWatcher(ReportPipe& pipe) : pipe_(pipe) {}

    void CallStarted(const std::string& call, const std::string& onCrash) override {
        pipe_.Write(CallStartedMessage(call, onCrash));
    }
    void CallEnded() override { pipe_.Write(CallEndedMessage()); }
    void RowDone(const CheckRow& row) override { pipe_.Write(RowMessage(row)); }

private:
    ReportPipe& pipe_;
};

// The parent's side: the child's rows, the call it was in when it ended or overran the limit,
// and whether it said, with the token, that the whole session ran.
class ChildWatch {
public:
    ChildWatch(ChildProcess& child, std::chrono::seconds limit, std::string token)
        : child_(child), limit_(limit), token_(std::move(token)) {}

    std::vector<CheckRow> Rows() {
        const bool timedOut = !ReadUntilEnd();
        bool exitedWell = false;
        const std::string how = child_.EndAll(exitedWell);
        if (timedOut) {
            // Only reached with a call running, since ReadUntilEnd returns false only then, so
            // *running_ is set.
            rows_.push_back(TimedOutRow(*running_, limit_));
        } else if (!exitedWell || running_ || !sessionEnded_) {
            // For example, a clean exit with no call open but no matching session end gives how
            // plus " before the session's end".
            const bool early = exitedWell && !running_;
            rows_.push_back(CrashedRow(running_, how + (early ? " before the session's end" : "")));
        }
        return rows_;
    }

private:
    // False when a call overran the limit, true when the child ended.
    bool ReadUntilEnd() {
        std::string received;
        for (;;) {
            std::chrono::milliseconds wait = kPollStep;
            if (running_) {
                // Rounded up, so 0.3 ms left still waits 1 ms; each wait is at most kPollStep, so
                // the child's end is seen within 50 ms.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    running_->started + limit_ - std::chrono::steady_clock::now());
                if (left.count() <= 0) return false;
                wait = std::min(wait, left);
            }
            if (!child_.Read(received, wait)) return true;
            // Only complete lines are taken; a partial line stays in received until its newline
            // arrives.
            for (std::string::size_type end; (end = received.find('\n')) != std::string::npos;) {
                Take(received.substr(0, end));
                received.erase(0, end + 1);
            }
        }
    }

    void Take(const std::string& line) {
        ChildMessage message;
        try {
            message = ParseChildMessage(line);
        } catch (const std::runtime_error& error) {
            // A line that does not parse becomes a failing row under the running call, and reading
            // goes on.
            CheckRow row;
            row.call = running_ ? running_->call : "(between calls)";
            row.verdict = Verdict::kFail;
            row.reason = std::string("the driver wrote into the checker's report: ") + error.what();
            rows_.push_back(row);
            return;
        }
        switch (message.kind) {
            case ChildMessage::Kind::kCallStarted:
                running_ =
                    RunningCall{message.call, std::chrono::steady_clock::now(), message.onCrash};
                break;
            case ChildMessage::Kind::kCallEnded:
                running_.reset();
                break;
            case ChildMessage::Kind::kRow:
                rows_.push_back(message.row);
                break;
            case ChildMessage::Kind::kSessionEnd:
                // Once a matching token is seen it stays seen; a later or wrong token cannot undo
                // it.
                sessionEnded_ = sessionEnded_ || message.token == token_;
                break;
        }
    }

    ChildProcess& child_;
    std::chrono::seconds limit_;
    std::string token_;
    bool sessionEnded_ = false;
    std::optional<RunningCall> running_;
    std::vector<CheckRow> rows_;
};

}  // namespace

int RunWatched(const std::vector<std::string>& childArguments, std::chrono::seconds limit,
               const ReportRows& report) {
    const std::string token = NewToken();
    std::vector<std::string> arguments = childArguments;
    arguments.push_back(kSessionOption);
    arguments.push_back(token);
    ChildProcess child(arguments);
    return report(ChildWatch(child, limit, token).Rows());
}

int RunChecking(const std::function<void(Watcher&)>& check, const std::string& reportTo,
                const std::string& token) {
    ReportPipe pipe(reportTo);
    ReadyCheckingChild();
    PipeWatcher watcher(pipe);
    check(watcher);
    // Sent only after check returns, so a child that dies or hangs inside it never sends the
    // token.
    pipe.Write(SessionEndMessage(token));
    std::fflush(nullptr);
    return 0;
}
