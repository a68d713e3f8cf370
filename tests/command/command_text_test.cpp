/*
 * Tests how a request text is cut into a command name and parameters, and how a result becomes a
 * reply text. The name runs up to the first "|", or is the whole text when there is none. Only
 * parts closed by a "|" count as parameters.
 */
#include <gtest/gtest.h>

#include "command/command_text.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

using Parameters = std::vector<std::string>;

struct Cut {
    std::string text;
    std::string name;
    Parameters parameters;
};

// The explicit length keeps both NUL bytes, which a plain literal would stop before.
const std::string kTwoZeros("\0\0", 2);

TEST(CommandText, CutsNameAndClosedParameters) {
    const Cut cuts[] = {
        {"", "", {}},
        {"IsConnected", "IsConnected", {}},
        {"IsConnected|", "IsConnected", {}},
        {"GetOption|a", "GetOption", {}},
        {"GetOption|a|", "GetOption", {"a"}},
        {"SetOption|a||", "SetOption", {"a", ""}},
        {"Measure|a|b|rest", "Measure", {"a", "b"}},
        {"|a|", "", {"a"}},
        {" Measure |a b|", " Measure ", {"a b"}},
        {"Measure|a|\r\n", "Measure", {"a"}},
        {"Measure\r\n", "Measure\r\n", {}},
        {"Measure|a|" + kTwoZeros, "Measure", {"a"}},
        {"IsConnected" + kTwoZeros, "IsConnected" + kTwoZeros, {}},
        {"SetOption|a&vert;b|", "SetOption", {"a&vert;b"}},
    };
    // ParseParameters logs every text it cuts, as the next test shows, so a ScratchLog is held
    // around the loop.
    ScratchLog log;
    for (const Cut& cut : cuts) {
        EXPECT_EQ(ParseCommandName(cut.text), cut.name) << cut.text;
        EXPECT_EQ(ParseParameters(cut.text), cut.parameters) << cut.text;
    }
}

TEST(CommandText, LogsTheWholeTextBeforeCuttingParameters) {
    ScratchLog log;
    ParseParameters("GetOption|a|");
    ParseParameters("");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Parameters of GetOption|a|", "Parameters of "}));
}

// The value follows after a "|" only when it is not empty, and its own bars stay unescaped.
TEST(CommandText, RepliesWithStatusAndValueWhenThereIsOne) {
    EXPECT_EQ(FormatReply(Result(true, "")), "OK");
    EXPECT_EQ(FormatReply(Result(true, "Hello")), "OK|Hello");
    EXPECT_EQ(FormatReply(Result(true, "a|b")), "OK|a|b");
    EXPECT_EQ(FormatReply(Result("Missing parameter")), "ERROR|Missing parameter");
    EXPECT_EQ(FormatReply(Result(false, "")), "ERROR");
}

}  // namespace

}  // namespace palumo::plugin
