/*
 * Builds report rows. A RowCheck gathers shown answers, the slowest call time and any number of
 * failures while its calls are made, and Row() turns them into one CheckRow. Failures only pile up
 * until Row() is asked for; Row() then sets the verdict to fail and names the first reason,
 * counting the rest. The free functions format lists, times and verdicts for these rows and for
 * the report.
 */
#include "check_row.h"

#include <algorithm>

namespace {

// A row that fails over many indices names its first failure; the rest are only counted.
const std::size_t kReasonsShown = 1;

}  // namespace

std::string FirstOf(const std::vector<std::string>& texts, std::size_t shown,
                    const std::string& separator) {
    std::string joined;
    // With texts a, b, c, d and shown 2 the result is "a; b (and 2 more)"; shown 0 gives only "
    // (and 4 more)".
    for (std::size_t i = 0; i < std::min(shown, texts.size()); ++i) {
        if (i > 0) joined += separator;
        joined += texts[i];
    }
    if (shown < texts.size()) joined += " (and " + std::to_string(texts.size() - shown) + " more)";
    return joined;
}

std::string MillisecondsText(std::int64_t microseconds) {
    const std::int64_t kPerMillisecond = 1000;
    const std::size_t kDecimals = 3;
    // The remainder is padded to three digits: 4 gives "0.004", 1234 gives "1.234", 1050 gives
    // "1.050".
    const std::string fraction = std::to_string(microseconds % kPerMillisecond);
    return std::to_string(microseconds / kPerMillisecond) + "." +
           std::string(kDecimals - fraction.size(), '0') + fraction;
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::kOk:
            return "ok";
        case Verdict::kFail:
            return "fail";
        case Verdict::kSkipped:
            return "skipped";
        case Verdict::kCrash:
            return "crash";
        case Verdict::kTimeout:
            return "timeout";
    }
    return "?";
}

RowCheck::RowCheck(std::string call) { row_.call = std::move(call); }

void RowCheck::Timed(const std::string& call, std::chrono::microseconds took,
                     std::chrono::seconds limit) {
    // Keeps the largest time among the row's calls, not their sum.
    row_.microseconds = std::max(row_.microseconds.value_or(0), std::int64_t{took.count()});
    if (took > limit) {
        Fail(call + " took " + MillisecondsText(took.count()) + " ms, more than the limit of " +
             std::to_string(limit.count()) + " s");
    }
}

void RowCheck::Show(const std::string& answer) {
    if (!row_.result.empty()) row_.result += ", ";
    row_.result += answer;
}

void RowCheck::Fail(const std::string& reason) { failures_.push_back(reason); }

void RowCheck::Skip(const std::string& reason) {
    row_.verdict = Verdict::kSkipped;
    row_.reason = reason;
}

// Any recorded failure overrides an earlier Skip, turning the row to fail.
CheckRow RowCheck::Row() const {
    if (failures_.empty()) return row_;
    CheckRow row = row_;
    row.verdict = Verdict::kFail;
    row.reason = FirstOf(failures_, kReasonsShown, "; ");
    return row;
}
