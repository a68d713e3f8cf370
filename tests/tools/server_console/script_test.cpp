/*
 * Checks script parsing. ParseLine turns one line into nothing (blank or comment), a directive
 * (SetTimeout, SetRepeat, SetChannel) or a SendRequest whose text may carry an expectation after a
 * separator. ParseScript runs this over a stream, keeping the order of steps. It gathers every bad
 * line's error, with the file name and line number, into one ScriptError.
 */
#include "script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "script_error.h"

namespace {

// Fails the test when the line is not a request, then returns the request.
SendRequest RequestOf(const std::string& line) {
    const auto step = ParseLine(line);
    EXPECT_TRUE(step && std::holds_alternative<SendRequest>(*step)) << line;
    return std::get<SendRequest>(*step);
}

TEST(ScriptLine, EachSeparatorSetsItsKindOfExpectation) {
    const SendRequest exact = RequestOf("Hello| => OK|Hello");
    EXPECT_EQ(exact.text, "Hello|");
    // "=>" expects the whole reply exactly, so a reply one byte longer or shorter fails.
    EXPECT_TRUE(exact.expectation.Matches("OK|Hello"));
    EXPECT_FALSE(exact.expectation.Matches("OK|Hello|"));
    EXPECT_FALSE(exact.expectation.Matches("OK|Hell"));

    const SendRequest prefix = RequestOf("GetSerialNumber| =^ OK|");
    EXPECT_TRUE(prefix.expectation.Matches("OK|12345"));
    // "=^" expects a prefix: "OK|" matches, but "OK" and a reply with "OK|" later in it do not.
    EXPECT_TRUE(prefix.expectation.Matches("OK|"));
    EXPECT_FALSE(prefix.expectation.Matches("OK"));
    EXPECT_FALSE(prefix.expectation.Matches("ERROR|OK|"));

    // The pattern must match the whole reply, not just a part of it.
    const SendRequest pattern = RequestOf(R"(GetSerialNumber| =~ OK\|[0-9]+)");
    EXPECT_TRUE(pattern.expectation.Matches("OK|12345"));
    EXPECT_FALSE(pattern.expectation.Matches("OK|12345x"));
    EXPECT_FALSE(pattern.expectation.Matches("xOK|1"));

    // A request without a separator accepts any reply, even an empty one.
    const SendRequest any = RequestOf("Hello|");
    EXPECT_TRUE(any.expectation.Matches("ERROR|whatever"));
    EXPECT_TRUE(any.expectation.Matches(""));
}

TEST(ScriptLine, SeparatorNeedsBlanksAroundIt) {
    // Command texts may contain "=>" themselves; only a free-standing arrow separates.
    EXPECT_EQ(RequestOf("Set|a=>b|").text, "Set|a=>b|");
    EXPECT_EQ(RequestOf("Set|a =>b|").text, "Set|a =>b|");
    EXPECT_EQ(RequestOf("Set|a=> b|").text, "Set|a=> b|");
    // Tabs count as blanks around the separator, and they are trimmed from both parts.
    const SendRequest tab = RequestOf("Set|a|\t=>\tOK|");
    EXPECT_EQ(tab.text, "Set|a|");
    EXPECT_TRUE(tab.expectation.Matches("OK|"));
    // Only the first arrow separates: the expected reply may contain one.
    const SendRequest second = RequestOf("Echo| => a => b");
    EXPECT_TRUE(second.expectation.Matches("a => b"));
    // An arrow at the end expects an empty reply.
    const SendRequest empty = RequestOf("Quiet| =>");
    EXPECT_TRUE(empty.expectation.Matches(""));
    EXPECT_FALSE(empty.expectation.Matches("OK|"));
}

TEST(ScriptLine, EscapesAreDecodedExceptInPatterns) {
    const SendRequest request = RequestOf(R"(  Echo|\x41\t\repeat{3}{ab}| => OK|\\n  )");
    // Escapes are decoded in the request: \x41 gives A and \repeat{3}{ab} gives ababab. The
    // request's written form keeps the line as typed, less its leading and trailing blanks.
    EXPECT_EQ(request.text, "Echo|A\tababab|");
    EXPECT_EQ(request.written, R"(Echo|\x41\t\repeat{3}{ab}|)");
    // In an exact expectation, the escaped backslash followed by n decodes to a backslash and the
    // letter n, not to a newline.
    EXPECT_TRUE(request.expectation.Matches("OK|\\n"));
    // Trailing blanks are trimmed; \x20 keeps one.
    EXPECT_EQ(RequestOf(R"(Pad|\x20 )").text, "Pad| ");
    // Pattern text is not decoded, so \| and \d reach the regular expression as written.
    EXPECT_TRUE(RequestOf(R"(Num| =~ OK\|\d+)").expectation.Matches("OK|42"));
    // A request that starts like a comment or a directive is written with a backslash.
    EXPECT_EQ(RequestOf(R"(\#hash|)").text, "#hash|");
    EXPECT_EQ(RequestOf(R"(\!bang|)").text, "!bang|");
}

TEST(ScriptLine, CommentsBlanksAndDirectives) {
    // Empty lines, lines of only blanks and a carriage return, and indented '#' lines yield no
    // step.
    EXPECT_FALSE(ParseLine(""));
    EXPECT_FALSE(ParseLine("   \r"));
    EXPECT_FALSE(ParseLine("  # Hello| => OK|Hello"));

    EXPECT_EQ(std::get<SetTimeout>(*ParseLine("!timeout 250")).timeout.count(), 250);
    EXPECT_EQ(std::get<SetRepeat>(*ParseLine("!repeat\t200")).count, 200u);
    // The channel directive accepts a short name ("data") or a channel's own name ("PlmCmd1").
    EXPECT_EQ(std::get<SetChannel>(*ParseLine("!channel data")).channel, RequestChannel::Data);
    EXPECT_EQ(std::get<SetChannel>(*ParseLine("!channel PlmCmd1")).channel,
              RequestChannel::Command);

    // Each of these is refused: a missing or zero timeout, a non-numeric value, a repeat out of
    // range, an unknown channel and an unknown directive.
    for (const char* wrong : {"!timeout", "!timeout 0", "!timeout 5s", "!repeat -1",
                              "!repeat 1000001", "!channel both", "!wait 5"}) {
        EXPECT_THROW(ParseLine(wrong), ScriptError) << wrong;
    }
    // An invalid regular expression, and an unknown escape on either side of an arrow, also throw
    // ScriptError.
    EXPECT_THROW(ParseLine("Num| =~ OK|(["), ScriptError);
    EXPECT_THROW(ParseLine(R"(Bad|\q)"), ScriptError);
    EXPECT_THROW(ParseLine(R"(Good| => \q)"), ScriptError);
}

TEST(Script, KeepsOrderAndReportsEveryBadLineWithItsNumber) {
    // The comment and blank lines give no step, and the trailing \r of a CRLF line is dropped.
    std::istringstream good("# check\nHello| => OK|Hello\n\n!repeat 3\nHello|\r\n");
    const auto steps = ParseScript(good, "good.txt");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<SendRequest>(steps[0]));
    EXPECT_TRUE(std::holds_alternative<SetRepeat>(steps[1]));
    EXPECT_EQ(std::get<SendRequest>(steps[2]).text, "Hello|");

    std::istringstream bad("Hello|\n!repeat x\nHello|\nBad|\\q\n");
    try {
        ParseScript(bad, "bad.txt");
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("bad.txt:2: !repeat"), std::string::npos) << message;
        EXPECT_NE(message.find("bad.txt:4: unknown escape '\\q'"), std::string::npos) << message;
        EXPECT_EQ(message.find("bad.txt:1"), std::string::npos) << message;
    }
}

}  // namespace
