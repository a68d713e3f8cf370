/*
 * Formats values and calls the way the report names them, and checks that a failed driver call
 * gives a reason. ExpectReason asks GetLastErrorCode and GetLastErrorString, and fails the row
 * when the code is 0 or the text is empty. Refused sends an error answer to those checks; any
 * other answer fails the row directly.
 */
#include "answer_checks.h"

#include <cstdio>

std::string Text(bool value) { return value ? "true" : "false"; }

std::string Text(int value) { return std::to_string(value); }

std::string Text(float value) {
    // The buffer is sized by a 12-character %g form of a float plus its terminator. snprintf cuts
    // off any longer text instead of overrunning.
    char text[sizeof "-1.23457e+38"];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Call(const char* function, const std::string& arguments) {
    return std::string(function) + "(" + arguments + ")";
}

std::string Call(const char* function, int argument) { return Call(function, Text(argument)); }

std::string Call(const char* function, int first, int second) {
    return Call(function, Text(first) + ", " + Text(second));
}

namespace {

std::string OutOfRange(int index) { return "out-of-range index " + Text(index); }

}  // namespace

bool AnswerChecks::ExpectReason(RowCheck& row, const std::string& failedCall,
                                std::optional<int> index) {
    const int code =
        calls_.Make(row, "GetLastErrorCode()", [&] { return driver_.GetLastErrorCode(); });
    row.Show("error " + Text(code));
    const std::string text =
        TextAnswer(row, "GetLastErrorString()", [&] { return driver_.GetLastErrorString(); });
    // A code of 0 after a call with an index out of range means the driver took the index as valid
    // and returned data. Without an index it is a failure with no reason given.
    if (code == 0 && index) {
        row.Fail(failedCall + " returns data for " + OutOfRange(*index) +
                 " (GetLastErrorCode() answered 0)");
    } else if (code == 0) {
        row.Fail(failedCall + " failed, but GetLastErrorCode() answered 0");
    } else if (text.empty()) {
        row.Fail("GetLastErrorString() answered no text for error " + Text(code));
    }
    // True only when both a nonzero code and a non-empty text were given.
    return code != 0 && !text.empty();
}

void AnswerChecks::Refused(RowCheck& row, const std::string& call, bool isErrorAnswer,
                           const std::string& answer, std::optional<int> index) {
    if (isErrorAnswer) {
        ExpectReason(row, call, index);
    } else if (index) {
        row.Fail(call + " returns data for " + OutOfRange(*index) + ": " + answer);
    } else {
        row.Fail(call + " answered " + answer + " instead of failing");
    }
}
