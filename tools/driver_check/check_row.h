// One row of the checker's report: a driver call, or a group of calls of one function, and what the
// checker made of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class Verdict { kOk, kFail, kSkipped, kCrash, kTimeout };

// Microseconds as milliseconds with three decimals: "0.004".
std::string MillisecondsText(std::int64_t microseconds);

// The first shown texts joined by separator, followed by " (and N more)" when there are more.
std::string FirstOf(const std::vector<std::string>& texts, std::size_t shown,
                    const std::string& separator);

// "ok", "fail", "skipped", "crash" or "timeout".
const char* VerdictName(Verdict verdict);

struct CheckRow {
    std::string call;    // for example "GetSpectralData(0, 0..30)"
    std::string result;  // what the driver answered, as Shown() writes it
    // The slowest driver call of the row; none when the row called nothing.
    std::optional<std::int64_t> microseconds;
    Verdict verdict = Verdict::kOk;
    std::string reason;  // why the verdict is not ok
};

// A row being filled in while its calls are made.
class RowCheck {
public:
    explicit RowCheck(std::string call);

    // Counts one driver call's time; a call slower than limit fails the row.
    void Timed(const std::string& call, std::chrono::microseconds took, std::chrono::seconds limit);
    // Adds an answer to the result, after those shown before.
    void Show(const std::string& answer);
    void Fail(const std::string& reason);
    void Skip(const std::string& reason);
    bool Failed() const { return !failures_.empty(); }

    // The row, with its first failure as the reason and the others counted.
    CheckRow Row() const;

private:
    CheckRow row_;
    std::vector<std::string> failures_;
};
