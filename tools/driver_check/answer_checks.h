// How the conformance session checks one driver answer: what it shows of it, and what it demands of
// a flag, a number or a text, of an error answer and of the reason given for it.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "child_process.h"
#include "driver/spectro.h"
#include "driver_text.h"
#include "text/bar_escape.h"
#include "watcher.h"

std::string Text(bool value);
std::string Text(int value);
std::string Text(float value);

// "Name(arguments)", the way calls are named in the report.
std::string Call(const char* function, const std::string& arguments);
std::string Call(const char* function, int argument);
std::string Call(const char* function, int first, int second);

// What the session expects of an action that answers a flag.
enum class Expect {
    kSuccess,           // the session needs it: false fails the row
    kSuccessOrReason,   // false is allowed with a reason from GetLastErrorCode
    kRefusalWithReason  // an unknown name or an index out of range: false and a reason
};

// The checks of the session's driver calls; the session adds what it asks and in what order.
class AnswerChecks {
public:
    AnswerChecks(palumo::plugin::Spectro& driver, DriverCalls& calls)
        : driver_(driver), calls_(calls) {}

    // One call answering a flag, shown and held to what is expected of it.
    template <typename DriverCall>
    bool Flag(RowCheck& row, const std::string& call, Expect expect, DriverCall driverCall) {
        const bool answer = calls_.Make(row, call, driverCall);
        row.Show(Text(answer));
        if (expect == Expect::kRefusalWithReason) {
            Refused(row, call, !answer, Text(answer));
        } else if (!answer) {
            if (expect == Expect::kSuccess) row.Fail(call + " answered false");
            ExpectReason(row, call);
        }
        return answer;
    }

    // A row of one call answering a flag.
    template <typename DriverCall>
    bool FlagRow(const std::string& call, Expect expect, DriverCall driverCall) {
        RowCheck row(call);
        const bool answer = Flag(row, call, expect, driverCall);
        calls_.Done(row);
        return answer;
    }

    template <typename DriverCall>
    int Number(RowCheck& row, const std::string& call, DriverCall driverCall) {
        const int answer = calls_.Make(row, call, driverCall);
        row.Show(Text(answer));
        return answer;
    }

    // A text answer: a null text, or one too long for a reply, fails the row. The plug-in writes
    // every "|" of some texts as "&vert;" (barsEscaped), which makes their replies longer.
    template <typename DriverCall>
    std::string TextAnswer(RowCheck& row, const std::string& call, DriverCall driverCall,
                           bool barsEscaped = false) {
        bool onStack = false;
        const DriverText answer = calls_.Make(row, call, [&] {
            const char* text = driverCall();
            onStack = IsOnCallingThreadsStack(text);
            return ReadDriverText(text);
        });
        row.Show(answer.null ? "null" : Shown(answer.text));
        if (answer.null) row.Fail(call + " answered a null string");
        if (onStack) {
            row.Fail(call + " answered a text in the calling thread's stack, a local buffer of " +
                     "the function that is gone when it returns: keep texts in static storage");
        }
        const std::size_t replied =
            barsEscaped ? palumo::text::EscapeBar(answer.text).size() : answer.text.size();
        if (answer.tooLong || replied > kLongestDriverText) {
            row.Fail(call + " answered more than a reply can carry: " +
                     std::to_string(kLongestDriverText) + " bytes" +
                     (barsEscaped ? ", with every \"|\" written \"&vert;\"" : ""));
        }
        return answer.text;
    }

    // After a call that failed: the driver must say why, with a number and a text. True when it
    // did. A call with an index out of range (index) that gives no reason has answered data.
    bool ExpectReason(RowCheck& row, const std::string& failedCall,
                      std::optional<int> index = std::nullopt);

    // A call that had to fail (an index out of range, an unknown name): its answer must be the
    // error answer, and the driver must say why.
    void Refused(RowCheck& row, const std::string& call, bool isErrorAnswer,
                 const std::string& answer, std::optional<int> index = std::nullopt);

    template <typename DriverCall>
    void TextRow(const std::string& call, DriverCall driverCall) {
        RowCheck row(call);
        TextAnswer(row, call, driverCall);
        calls_.Done(row);
    }

    template <typename DriverCall>
    void NumberRow(const std::string& call, DriverCall driverCall) {
        RowCheck row(call);
        Number(row, call, driverCall);
        calls_.Done(row);
    }

    // A question whose answer follows from an action before ("IsConnected() after Connect()");
    // without an expected answer it is only asked.
    template <typename DriverCall>
    void StateRow(const std::string& call, const std::string& after, std::optional<bool> expected,
                  DriverCall driverCall) {
        RowCheck row(call + " after " + after);
        const bool answer = calls_.Make(row, call, driverCall);
        row.Show(Text(answer));
        if (expected && answer != *expected) {
            row.Fail(call + " answered " + Text(answer) + " after " + after);
        }
        calls_.Done(row);
    }

    // One call that must fail, with a reason: a text answers "", a flag false, and a number or a
    // value the driver's own failure value, which is returned (none when it is not finite or
    // comes without a reason).
    // index: the index out of range the call passes, if that is why it must fail.
    template <typename DriverCall>
    auto Refuses(RowCheck& row, const std::string& call, DriverCall driverCall,
                 std::optional<int> index = std::nullopt) {
        using Answer = decltype(driverCall());
        if constexpr (std::is_same_v<Answer, const char*>) {
            const std::string text = TextAnswer(row, call, driverCall);
            Refused(row, call, text.empty(), Shown(text), index);
        } else if constexpr (std::is_same_v<Answer, bool>) {
            const bool answer = calls_.Make(row, call, driverCall);
            row.Show(Text(answer));
            Refused(row, call, !answer, Text(answer), index);
        } else {
            const Answer answer = calls_.Make(row, call, driverCall);
            row.Show(Text(answer));
            const bool finite = std::isfinite(answer);
            if (!finite) row.Fail(call + " answered " + Text(answer));
            const bool reasoned = ExpectReason(row, call, index);
            return finite && reasoned ? std::optional<Answer>(answer) : std::nullopt;
        }
    }

protected:
    palumo::plugin::Spectro& driver_;
    DriverCalls& calls_;
};
