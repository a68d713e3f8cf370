/*
 * Checks the one-line messages a child process sends its parent: call started, call ended, session
 * end and a full report row. Each builder's output, with its newline removed, must parse back into
 * the same kind and fields. Malformed lines must make ParseChildMessage throw std::runtime_error.
 */
#include "child_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A message as the parent reads it: the line without its newline, which must be its only one.
std::string Line(const std::string& message) {
    // The first newline must be the last byte, so any newline inside a field must have been
    // escaped by the builder.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    return message.substr(0, message.size() - 1);
}

TEST(ChildMessages, EachKindComesBackAsItWasSentWhateverItsTexts) {
    // The text holds a tab, a newline and backslashes, which are the bytes a tab-separated,
    // backslash-escaped line must protect.
    const std::string awkward = "tab\there\nnewline \\t backslash\\";
    const ChildMessage started =
        ParseChildMessage(Line(CallStartedMessage(awkward + "()", awkward)));
    EXPECT_EQ(started.kind, ChildMessage::Kind::kCallStarted);
    EXPECT_EQ(started.call, awkward + "()");
    EXPECT_EQ(started.onCrash, awkward);
    EXPECT_EQ(ParseChildMessage(Line(CallEndedMessage())).kind, ChildMessage::Kind::kCallEnded);
    const ChildMessage end = ParseChildMessage(Line(SessionEndMessage("4f00")));
    EXPECT_EQ(end.kind, ChildMessage::Kind::kSessionEnd);
    EXPECT_EQ(end.token, "4f00");

    // A row goes through the round trip once with no time and once with a time.
    for (const std::optional<std::int64_t> microseconds :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(1234567)}) {
        CheckRow row;
        row.call = awkward;
        row.result = "";
        row.microseconds = microseconds;
        row.verdict = Verdict::kTimeout;
        row.reason = awkward + awkward;
        const CheckRow back = ParseChildMessage(Line(RowMessage(row))).row;
        EXPECT_EQ(back.call, row.call);
        EXPECT_EQ(back.result, row.result);
        EXPECT_EQ(back.microseconds, row.microseconds);
        EXPECT_EQ(back.verdict, row.verdict);
        EXPECT_EQ(back.reason, row.reason);
    }
}

TEST(ChildMessages, AnythingElseIsRefused) {
    // Refused lines include wrong field counts for each kind, an unknown kind letter, an unknown
    // verdict ("fine"), a negative time and a reason ending in a lone backslash.
    for (const std::string line :
         {"", "E\textra", "S", "S\ta", "S\ta\tb\tc", "D", "D\ta\tb", "X\tcall",
          "R\tcall\tresult\t12\tok", "R\tcall\tresult\t12\tfine\treason",
          "R\tcall\tresult\t-5\tok\t", "R\tcall\tresult\t\tok\tends in \\"}) {
        EXPECT_THROW(ParseChildMessage(line), std::runtime_error) << line;
    }
}

}  // namespace
