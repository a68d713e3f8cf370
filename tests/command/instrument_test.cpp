/*
 * Tests Instrument::Execute with no driver loaded: the greeting, unknown command names, the log
 * lines of table commands, parameter checks, and error replies in place of thrown exceptions.
 */
#include <gtest/gtest.h>

#include "command/command_text.h"
#include "command/instrument.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

class InstrumentTest : public ::testing::Test {
protected:
    // The reply passes through FormatReply, so it is the text a server receives.
    std::string Reply(const std::string& text) { return FormatReply(instrument.Execute(text)); }

    ScratchLog log;
    Instrument instrument;
};

using Lines = std::vector<std::string>;

// The greeting logs "Hello -> Hello" and no "Parameters of" line, because its parameters are never
// cut.
TEST_F(InstrumentTest, GreetsEveryNameThatBeginsWithHelloWithoutCuttingParameters) {
    EXPECT_EQ(Reply("Hello"), "OK|Hello");
    EXPECT_EQ(Reply("Hello|x|"), "OK|Hello");
    EXPECT_EQ(Reply("HelloAgain"), "OK|Hello");
    EXPECT_EQ(log.Lines(), (Lines{"Hello -> Hello", "Hello -> Hello", "Hello -> Hello"}));
}

TEST_F(InstrumentTest, NamesAnUnknownCommandInItsError) {
    // Names are matched case-sensitively. The name ends only at a bar, so trailing NUL bytes stay
    // in it and in the error.
    EXPECT_EQ(Reply("hello"), "ERROR|Unknown command \"hello\"");
    EXPECT_EQ(Reply(""), "ERROR|Unknown command \"\"");
    EXPECT_EQ(Reply("init|x|"), "ERROR|Unknown command \"init\"");
    EXPECT_EQ(Reply(std::string("IsConnected\0\0", 13)),
              "ERROR|Unknown command \"" + std::string("IsConnected\0\0", 13) + "\"");
    // Unknown commands still log their parameters, so the cutting happens before the name is
    // looked up.
    EXPECT_EQ(log.Lines(), (Lines{"Parameters of hello", "Parameters of ", "Parameters of init|x|",
                                  "Parameters of " + std::string("IsConnected\0\0", 13)}));
}

TEST_F(InstrumentTest, LogsEachTableCommandWithItsParameters) {
    Reply("IsConnected");
    Reply("SetOption|a||");
    // The command is logged even when, as here, no parameter is closed, and it shows an empty
    // list.
    Reply("GetOption|a");
    EXPECT_EQ(log.Lines(), (Lines{"Parameters of IsConnected", "Command IsConnected ()",
                                  "Parameters of SetOption|a||", "Command SetOption (a, )",
                                  "Parameters of GetOption|a", "Command GetOption ()"}));
}

TEST_F(InstrumentTest, InitWithoutParameterIsMissingAParameterAndLoadsNothing) {
    EXPECT_EQ(Reply("Init|"), "ERROR|Missing parameter");
    EXPECT_EQ(Reply("Init"), "ERROR|Missing parameter");
    // Init with no parameter logs no "Command" line.
    EXPECT_EQ(log.Lines(), (Lines{"Parameters of Init|", "Parameters of Init"}));
}

TEST_F(InstrumentTest, CommandsThatNeedTheDriverSayNoneIsLoaded) {
    EXPECT_EQ(Reply("Connect|"), "ERROR|No driver loaded");
    EXPECT_EQ(Reply("GetSpectralDataAll|0|"), "ERROR|No driver loaded");
    // Parameter checks and conversions still come first.
    EXPECT_EQ(Reply("GetSpectralData|0|"), "ERROR|Missing parameter");
    EXPECT_EQ(Reply("GetAngleValue|x|"),
              "ERROR|Error executing command \"GetAngleValue\" (bad lexical cast: source type "
              "value could not be interpreted as target)");
}

TEST_F(InstrumentTest, AnExceptionBecomesAnErrorAndTheNextRequestRunsNormally) {
    EXPECT_EQ(Reply("SetLanguage|65536|"),
              "ERROR|Error executing command \"SetLanguage\" (bad lexical cast: source type "
              "value could not be interpreted as target)");
    // The request after the failed one runs normally.
    EXPECT_EQ(Reply("Hello|"), "OK|Hello");
}

}  // namespace

}  // namespace palumo::plugin
